#pragma once
// An animator controller: the parameters, states, clips, transitions and
// events of one kind of animated object, parsed from assets/anim/*.json
// (the format is described in assets/anim/README.md). A controller is
// immutable once parsed and shared by every animator that plays it.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class SpriteCatalog;

class AnimatorController
{
  public:
    struct Parameter
    {
        enum class Type
        {
            BOOL,
            FLOAT,
            TRIGGER
        };
        std::string name;
        Type type = Type::BOOL;
        bool defaultBool = false; // bool and trigger
        float defaultFloat = 0.0f;
    };

    struct Condition
    {
        enum class Mode
        {
            IS_TRUE,  // bool == true
            IS_FALSE, // bool == false
            GREATER,  // float > threshold
            LESS,     // float < threshold
            TRIGGER   // trigger set; consumed when the transition fires
        };
        int parameter = 0;
        Mode mode = Mode::IS_TRUE;
        float threshold = 0.0f;
    };

    // An operation called by name on the animator's object when the clip's
    // time reaches `time` (seconds from the clip's start).
    struct Event
    {
        double time = 0.0;
        std::string operation;
    };

    // Sprite frames (`sheet` set) or, with no sheet, a timed clip that only
    // carries events. Events are sorted by time.
    struct Clip
    {
        std::string sheet;
        std::vector<int> frames; // sheet frame per clip frame
        float fps = 0.0f;
        bool loop = false;
        double length = 0.0; // seconds; frames / fps for sprite clips
        std::vector<Event> events;
    };

    struct State
    {
        std::string name;
        std::optional<Clip> clip;
    };

    struct Transition
    {
        static constexpr int ANY_STATE = -1;
        int from = ANY_STATE;
        int to = 0;
        std::vector<Condition> conditions;
        std::optional<float> exitTime; // normalised time of the source state's clip
        bool toSelf = false;           // an any-state transition may re-enter the state it leads to
    };

    // Parses a controller, checking every sprite against `catalog`. On any
    // fault returns null and appends one line per fault to `faults`.
    static std::shared_ptr<const AnimatorController> Parse(std::string_view json, const SpriteCatalog& catalog,
                                                           std::vector<std::string>& faults);

    const std::vector<Parameter>& parameters() const
    {
        return parameters_;
    }
    const std::vector<State>& states() const
    {
        return states_;
    }
    int entryState() const
    {
        return entry_;
    }
    // Index of a parameter or state by name, or -1.
    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;
    // Any-state transitions first, in file order; then those of the state.
    const std::vector<Transition>& anyStateTransitions() const
    {
        return anyState_;
    }
    const std::vector<Transition>& TransitionsFrom(int state) const
    {
        return fromState_[static_cast<size_t>(state)];
    }

  private:
    friend class ControllerParser;
    std::vector<Parameter> parameters_;
    std::vector<State> states_;
    std::map<std::string, int, std::less<>> stateIndex_;
    int entry_ = 0;
    std::vector<Transition> anyState_;
    std::vector<std::vector<Transition>> fromState_;
};

} // namespace engine
