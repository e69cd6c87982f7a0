/*
 * Turns the JSON text of an animator controller into the index-based tables that
 * AnimatorController exposes. Parse reads the text into a JSON tree and hands it to
 * ControllerParser, which fills parameters and states first, then resolves the entry state and the
 * transitions against them by name through FindParameter and FindState. Problems in the data
 * mostly don't stop the walk: they are collected as readable lines in the caller's fault list, and
 * the half-built controller is dropped at the end. Playback is not done here.
 */
#include "engine/anim/animator_controller.h"

#include "engine/anim/sprite_catalog.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace engine
{
namespace
{
using Json = nlohmann::json;
using Parameter = AnimatorController::Parameter;
using Condition = AnimatorController::Condition;
using Clip = AnimatorController::Clip;
using Transition = AnimatorController::Transition;

// One frame at this rate lasts 1 / 1000 = 0.001 seconds, which is MIN_LENGTH, so a sprite clip at
// the highest rate is no shorter than the shortest clip allowed without a sheet.
constexpr double MAX_FPS = 1000.0;
constexpr double MIN_LENGTH = 0.001; // seconds; keeps a looping clip from wrapping many times a frame
// Fault stops appending once the list has this many lines, which keeps a badly broken file from
// flooding the output.
constexpr size_t MAX_FAULTS = 20;
// Reserved word for "from". ParseStates refuses a state of this name, so in a transition it can't
// be mistaken for a real state.
constexpr std::string_view ANY_STATE_NAME = "any";

std::string Quoted(std::string_view s)
{
    std::string quoted = "'";
    quoted += s;
    quoted += '\'';
    return quoted;
}

// Besides wording fault messages, these strings serve as JSON keys: ParseCondition uses them to
// fetch the parameter name from a condition. They must stay equal to the keys checked there and to
// the words TypeFromName accepts.
const char* TypeName(Parameter::Type type)
{
    switch (type)
    {
    case Parameter::Type::BOOL:
        return "bool";
    case Parameter::Type::FLOAT:
        return "float";
    case Parameter::Type::TRIGGER:
        return "trigger";
    }
    return "?";
}

// The inverse of TypeName. The match is exact and case-sensitive, so "Bool" gives nullopt, which
// ParseParameters reports as a fault.
std::optional<Parameter::Type> TypeFromName(std::string_view name)
{
    if (name == "bool")
    {
        return Parameter::Type::BOOL;
    }
    if (name == "float")
    {
        return Parameter::Type::FLOAT;
    }
    if (name == "trigger")
    {
        return Parameter::Type::TRIGGER;
    }
    return std::nullopt;
}

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest says where and what.
std::string ParseMessage(const std::string& what)
{
    const size_t close = what.find("] ");
    // The rfind from position 0 is a "starts with" test. Text without the prefix, or without a
    // closing "] ", comes back unchanged.
    return what.rfind("[json.exception", 0) == 0 && close != std::string::npos ? what.substr(close + 2) : what;
}

} // namespace

// Holds the working state of one parse. It is a friend of AnimatorController and writes the
// private tables directly, which is how the finished object can offer only const access to them.
class ControllerParser
{
  public:
    ControllerParser(const SpriteCatalog& catalog, std::vector<std::string>& faults)
        : catalog_(catalog), faults_(faults)
    {
    }

    // The order of the steps matters. Conditions look up parameters, while the entry and the
    // transitions look up states, so both tables must be filled before them. Faults in one section
    // don't keep the later ones from being checked, so one run can report problems from several
    // sections.
    std::shared_ptr<AnimatorController> Run(const Json& root)
    {
        const size_t faultsBefore = faults_.size();
        auto controller = std::make_shared<AnimatorController>();
        c_ = controller.get();
        if (!root.is_object())
        {
            Fault("", "the file is not a JSON object");
            return nullptr;
        }
        CheckKeys(root, {"parameters", "entry", "states", "transitions"}, "");
        ParseParameters(root);
        ParseStates(root);
        ParseEntry(root);
        // Gives each state its own list, left empty when it has no outgoing transitions.
        // ParseTransition and TransitionsFrom index this vector by state without a bounds check,
        // so it must be sized after the last state is added and before any transition is stored.
        c_->fromState_.resize(c_->states_.size());
        ParseTransitions(root);
        if (faults_.size() != faultsBefore)
        {
            return nullptr;
        }
        return controller;
    }

  private:
    // `where` names the place in the file and becomes a prefix, as in "state 'run', clip: must be
    // an object". An empty `where` leaves the message bare, which suits faults of the file as a
    // whole.
    void Fault(const std::string& where, const std::string& what)
    {
        if (faults_.size() < MAX_FAULTS)
        {
            faults_.push_back(where.empty() ? what : where + ": " + what);
        }
    }

    // Unknown keys are faults: a misspelt "exitTime" must not quietly drop the exit time.
    void CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed, const std::string& where)
    {
        for (const auto& item : object.items())
        {
            const std::string& key = item.key();
            // "comment" is accepted in any object checked here, since JSON has no comment syntax
            // of its own.
            if (key != "comment" && std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            {
                Fault(where, "unknown key " + Quoted(key));
            }
        }
    }

    void ParseParameters(const Json& root)
    {
        auto it = root.find("parameters");
        if (it == root.end())
        {
            return;
        }
        if (!it->is_object())
        {
            Fault("parameters", "must be an object of name: type");
            return;
        }
        // nlohmann's default object type is a sorted map, so parameters get their indices in name
        // order, not file order. Code that needs an index should ask FindParameter and not count
        // lines in the file.
        for (const auto& [name, node] : it->items())
        {
            const std::string where = "parameter " + Quoted(name);
            Parameter p;
            p.name = name;
            // Two forms are accepted: the short "speed": "float", where the node itself is the
            // type, and the long "speed": {"type": "float", "default": 1.5}. Pointing typeValue at
            // the right node lets both share the checks below.
            const Json* typeValue = &node;
            const Json* defaultValue = nullptr;
            if (node.is_object())
            {
                CheckKeys(node, {"type", "default"}, where);
                auto type = node.find("type");
                if (type == node.end())
                {
                    Fault(where, "no \"type\" (bool, float or trigger)");
                    continue;
                }
                typeValue = &*type;
                if (auto d = node.find("default"); d != node.end())
                {
                    defaultValue = &*d;
                }
            }
            // The is_string test comes first because get<std::string>() throws on another JSON
            // type, which would end the whole parse instead of adding one fault.
            auto type = typeValue->is_string() ? TypeFromName(typeValue->get<std::string>()) : std::nullopt;
            if (!type)
            {
                Fault(where, "type must be \"bool\", \"float\" or \"trigger\"");
                continue;
            }
            p.type = *type;
            if (defaultValue)
            {
                // A float takes any JSON number, so 1 is as good as 1.0. Bools and triggers both
                // take true or false and share defaultBool.
                if (p.type == Parameter::Type::FLOAT && defaultValue->is_number())
                {
                    p.defaultFloat = defaultValue->get<float>();
                }
                else if (p.type != Parameter::Type::FLOAT && defaultValue->is_boolean())
                {
                    p.defaultBool = defaultValue->get<bool>();
                }
                else
                {
                    Fault(where, std::string("default must be a ") +
                                     (p.type == Parameter::Type::FLOAT ? "number" : "true or false"));
                    continue;
                }
            }
            c_->parameters_.push_back(std::move(p));
        }
    }

    void ParseStates(const Json& root)
    {
        auto it = root.find("states");
        // An empty object is refused too, because the entry must name an existing state.
        if (it == root.end() || !it->is_object() || it->empty())
        {
            Fault("states", "there must be an object of one or more states");
            return;
        }
        // As with parameters, the sorted JSON object sets the numbering: states written as "run"
        // then "idle" become idle = 0 and run = 1.
        for (const auto& [name, node] : it->items())
        {
            const std::string where = "state " + Quoted(name);
            if (name.empty() || name == ANY_STATE_NAME)
            {
                Fault(where, "this name is not allowed for a state");
                continue;
            }
            AnimatorController::State state;
            state.name = name;
            if (!node.is_object())
            {
                Fault(where, "must be an object");
                continue;
            }
            CheckKeys(node, {"clip"}, where);
            // A state without a clip is valid, but ParseTransition won't let a transition leave it
            // by exit time.
            if (auto clip = node.find("clip"); clip != node.end())
            {
                state.clip = ParseClip(*clip, where + ", clip");
            }
            // The size before the push is the index the state is about to get, so this line must
            // stay ahead of the push_back. Names can't repeat here, since they are keys of one
            // JSON object.
            c_->stateIndex_.emplace(name, static_cast<int>(c_->states_.size()));
            c_->states_.push_back(std::move(state));
        }
    }

    // Returns nullopt only when the node is not an object; other faults still yield a clip.
    // Frames, fps and length must be settled before the events are read, because event times are
    // computed from them and checked against them.
    std::optional<Clip> ParseClip(const Json& node, const std::string& where)
    {
        if (!node.is_object())
        {
            Fault(where, "must be an object");
            return std::nullopt;
        }
        CheckKeys(node, {"sheet", "frames", "fps", "loop", "length", "events"}, where);
        Clip clip;
        if (auto loop = node.find("loop"); loop != node.end())
        {
            if (loop->is_boolean())
            {
                clip.loop = loop->get<bool>();
            }
            else
            {
                Fault(where, "\"loop\" must be true or false");
            }
        }
        if (auto sheet = node.find("sheet"); sheet != node.end())
        {
            ParseSpriteFrames(node, *sheet, clip, where);
        }
        else
        {
            if (node.contains("frames") || node.contains("fps"))
            {
                Fault(where, "\"frames\" and \"fps\" need a \"sheet\"");
            }
            auto length = node.find("length");
            // The three tests rely on short-circuiting: the iterator is not dereferenced when the
            // key is missing, and the value is not converted unless it is a number.
            if (length == node.end() || !length->is_number() || !(length->get<double>() >= MIN_LENGTH))
            {
                Fault(where, "a clip without a sheet needs a \"length\" of at least 0.001 seconds");
            }
            else
            {
                clip.length = length->get<double>();
            }
        }
        if (auto events = node.find("events"); events != node.end())
        {
            ParseEvents(*events, clip, where);
        }
        // A faulty clip is kept (the whole file fails anyway), so that the
        // transitions are not also blamed for a state without a clip.
        return clip;
    }

    // Fills sheet, fps, frames and length. After a missing sprite it carries on, so that a bad
    // "fps" or a stray "length" in the same clip is reported in the same run.
    void ParseSpriteFrames(const Json& node, const Json& sheet, Clip& clip, const std::string& where)
    {
        if (!sheet.is_string() || sheet.get<std::string>().empty())
        {
            Fault(where, "\"sheet\" must be a sprite's resource path");
            return;
        }
        clip.sheet = sheet.get<std::string>();
        const std::optional<int> frameCount = catalog_.FrameCount(clip.sheet);
        if (!frameCount)
        {
            Fault(where, "missing sprite " + Quoted(clip.sheet));
        }
        if (node.contains("length"))
        {
            Fault(where, "\"length\" is given by the frames and \"fps\" of a sheet");
        }
        auto fps = node.find("fps");
        // Zero is excluded because fps is the divisor for the clip's length and for the times of
        // its frame events.
        if (fps == node.end() || !fps->is_number() || !(fps->get<double>() > 0.0 && fps->get<double>() <= MAX_FPS))
        {
            Fault(where, "\"fps\" must be a number above 0 and at most 1000");
        }
        else
        {
            clip.fps = fps->get<float>();
        }
        auto frames = node.find("frames");
        if (frames == node.end())
        {
            // Leaving out "frames" means the whole sheet in order: a sprite of 4 frames gives 0,
            // 1, 2, 3. A missing sprite gives none.
            for (int i = 0; i < frameCount.value_or(0); ++i)
            {
                clip.frames.push_back(i);
            }
        }
        else if (!frames->is_array() || frames->empty())
        {
            Fault(where, "\"frames\" must be a list of frame indices or names");
        }
        else
        {
            for (const Json& frame : *frames)
            {
                if (frame.is_number_integer())
                {
                    const auto index = frame.get<long long>();
                    // Without a frame count there is nothing to compare with, and the missing
                    // sprite has been reported already, so the range check is skipped instead of
                    // blaming each frame as well.
                    if (frameCount && (index < 0 || index >= *frameCount))
                    {
                        Fault(where, "frame " + std::to_string(index) + " is out of range: sprite " +
                                         Quoted(clip.sheet) + " has " + std::to_string(*frameCount) + " frames");
                    }
                    // An out-of-range index is reported but still pushed. The clip keeps its
                    // intended number of frames, so events that refer to later frames are not
                    // blamed for this mistake.
                    clip.frames.push_back(static_cast<int>(index));
                }
                else if (frame.is_string())
                {
                    const std::string name = frame.get<std::string>();
                    const std::optional<int> index = catalog_.FrameIndex(clip.sheet, name);
                    if (frameCount && !index)
                    {
                        Fault(where, "sprite " + Quoted(clip.sheet) + " has no frame named " + Quoted(name));
                    }
                    // An unknown name gets 0 as a placeholder for the same reason: it holds the
                    // frame's position in the list. The recorded fault keeps such a clip from
                    // being handed out.
                    clip.frames.push_back(index.value_or(0));
                }
                else
                {
                    Fault(where, "a frame must be an index or a name");
                }
            }
        }
        if (clip.fps > 0.0f && !clip.frames.empty())
        {
            // For example, 6 frames at 12 fps last 0.5 seconds. The list's own size counts, so a
            // sheet frame listed twice is shown for two steps. The test above avoids dividing by
            // zero when "fps" was rejected.
            clip.length = static_cast<double>(clip.frames.size()) / static_cast<double>(clip.fps);
        }
    }

    // Converts each event's position to seconds, whether it was given as a frame, a time, "last"
    // or "end", then sorts them. The clip's sheet, frames, fps and length must already be set.
    void ParseEvents(const Json& events, Clip& clip, const std::string& where)
    {
        if (!events.is_array())
        {
            Fault(where, "\"events\" must be a list");
            return;
        }
        for (size_t i = 0; i < events.size(); ++i)
        {
            const Json& node = events[i];
            const std::string at = where + ", event " + std::to_string(i + 1);
            if (!node.is_object())
            {
                Fault(at, "must be an object");
                continue;
            }
            CheckKeys(node, {"frame", "time", "call"}, at);
            AnimatorController::Event event;
            auto call = node.find("call");
            if (call == node.end() || !call->is_string() || call->get<std::string>().empty())
            {
                Fault(at, "\"call\" must name an operation");
            }
            else
            {
                event.operation = call->get<std::string>();
            }
            auto frame = node.find("frame");
            auto time = node.find("time");
            // True when both keys are present or both are absent, so exactly one of them gets
            // through.
            if ((frame == node.end()) == (time == node.end()))
            {
                Fault(at, "give either \"frame\" or \"time\"");
                continue;
            }
            if (frame != node.end())
            {
                if (clip.sheet.empty())
                {
                    Fault(at, "\"frame\" needs a clip with a sheet; use \"time\"");
                    continue;
                }
                // "frame" is a position within the clip's list, not a frame number of the sheet.
                // With "frames": [4, 5, 6], valid values are 0 to 2, and 2 means the step that
                // shows sheet frame 6.
                const long long count = static_cast<long long>(clip.frames.size());
                // Starts out invalid, so that a value of the wrong kind, such as 1.5 or "first",
                // falls through to the range fault below. "last" on an empty list also ends up as
                // -1 and is refused there.
                long long index = -1;
                if (frame->is_string() && frame->get<std::string>() == "last")
                {
                    index = count - 1;
                }
                else if (frame->is_number_integer())
                {
                    index = frame->get<long long>();
                }
                if (index < 0 || index >= count)
                {
                    Fault(at,
                          "\"frame\" must be a frame of the clip (0 to " + std::to_string(count - 1) + ") or \"last\"");
                    continue;
                }
                if (clip.fps > 0.0f)
                {
                    // This is the moment the frame begins. In a 3-frame clip at 10 fps, "last" is
                    // index 2 and gives 0.2 seconds, whereas a "time" of "end" gives the full 0.3.
                    event.time = static_cast<double>(index) / static_cast<double>(clip.fps);
                }
            }
            else if (time->is_string() && time->get<std::string>() == "end")
            {
                event.time = clip.length;
            }
            else if (time->is_number() && time->get<double>() >= 0.0 && time->get<double>() <= clip.length + 1e-9)
            {
                event.time = std::min(time->get<double>(), clip.length);
            }
            else
            {
                Fault(at, "\"time\" must be seconds within the clip (0 to its length) or \"end\"");
                continue;
            }
            clip.events.push_back(std::move(event));
        }
        // The sort establishes the time order that Clip promises. It is stable, so events that
        // share a time keep their order from the file.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
    }

    void ParseEntry(const Json& root)
    {
        auto it = root.find("entry");
        if (it == root.end() || !it->is_string())
        {
            Fault("entry", "there must be an entry state (\"entry\": NAME)");
            return;
        }
        // Needs the states to be parsed already. A state that ParseStates rejected is not in the
        // index, so naming it here is reported as unknown.
        const int index = c_->FindState(it->get<std::string>());
        if (index < 0)
        {
            Fault("entry", "unknown state " + Quoted(it->get<std::string>()));
            return;
        }
        c_->entry_ = index;
    }

    void ParseTransitions(const Json& root)
    {
        auto it = root.find("transitions");
        if (it == root.end())
        {
            return;
        }
        if (!it->is_array())
        {
            Fault("transitions", "must be a list");
            return;
        }
        for (size_t i = 0; i < it->size(); ++i)
        {
            // Transitions have no names, so messages number them from 1 in file order.
            ParseTransition((*it)[i], "transition " + std::to_string(i + 1));
        }
    }

    // Reads one entry and stores it once for each of its sources. `where` is taken by value
    // because it gets the target's name added once that is known, making the later messages easier
    // to place.
    void ParseTransition(const Json& node, std::string where)
    {
        if (!node.is_object())
        {
            Fault(where, "must be an object");
            return;
        }
        CheckKeys(node, {"from", "to", "conditions", "exitTime", "toSelf"}, where);
        const size_t faultsBefore = faults_.size();

        // Sources: one state, "any", or a list of states.
        std::vector<int> sources;
        // The string and list forms are both reduced to names here, so the lookup below is written
        // once and can report each unknown name separately.
        std::vector<std::string> sourceNames;
        auto from = node.find("from");
        if (from == node.end())
        {
            Fault(where, "no source state (\"from\")");
        }
        else if (from->is_string())
        {
            sourceNames.push_back(from->get<std::string>());
        }
        else if (from->is_array() && !from->empty() &&
                 std::all_of(from->begin(), from->end(), [](const Json& j) { return j.is_string(); }))
        {
            for (const Json& name : *from)
            {
                sourceNames.push_back(name.get<std::string>());
            }
        }
        else
        {
            Fault(where, "\"from\" must be a state, a list of states or \"any\"");
        }
        for (const std::string& name : sourceNames)
        {
            if (name == ANY_STATE_NAME)
            {
                sources.push_back(Transition::ANY_STATE);
            }
            else if (int index = c_->FindState(name); index >= 0)
            {
                sources.push_back(index);
            }
            else
            {
                Fault(where, "comes from unknown state " + Quoted(name));
            }
        }

        // Shared by all sources: target, conditions and exit time are read once, and only `from`
        // differs between the stored copies.
        Transition t;
        auto to = node.find("to");
        if (to == node.end() || !to->is_string())
        {
            Fault(where, "leads nowhere (no \"to\" state)");
        }
        else if (int index = c_->FindState(to->get<std::string>()); index >= 0)
        {
            t.to = index;
            where += " (to " + Quoted(to->get<std::string>()) + ")";
        }
        else
        {
            Fault(where, "leads to unknown state " + Quoted(to->get<std::string>()));
        }

        if (auto conditions = node.find("conditions"); conditions != node.end())
        {
            if (!conditions->is_array())
            {
                Fault(where, "\"conditions\" must be a list");
            }
            else
            {
                for (size_t i = 0; i < conditions->size(); ++i)
                {
                    ParseCondition((*conditions)[i], t, where + ", condition " + std::to_string(i + 1));
                }
            }
        }
        if (auto exitTime = node.find("exitTime"); exitTime != node.end())
        {
            // Normalised time counts in clip lengths, so 0.5 in a clip of 0.8 seconds is 0.4
            // seconds in. There is no upper limit here, and values above 1 are accepted.
            if (!exitTime->is_number() || !(exitTime->get<double>() > 0.0))
            {
                Fault(where, "\"exitTime\" must be a normalised clip time above 0");
            }
            else
            {
                t.exitTime = exitTime->get<float>();
            }
        }
        if (auto toSelf = node.find("toSelf"); toSelf != node.end())
        {
            if (!toSelf->is_boolean())
            {
                Fault(where, "\"toSelf\" must be true or false");
            }
            else
            {
                t.toSelf = toSelf->get<bool>();
            }
        }
        // An empty list counts as having no conditions. A "conditions" value of the wrong type
        // does not, since it was reported above and needs no second message.
        const bool noConditions =
            !node.contains("conditions") || (node["conditions"].is_array() && node["conditions"].empty());
        // With neither of the two, the transition would have nothing to wait for. The test looks
        // for the key and not at t.exitTime, so a malformed exit time isn't also called missing.
        if (noConditions && !node.contains("exitTime"))
        {
            Fault(where, "has neither conditions nor an exit time");
        }
        // These rules depend on the kind of source, so they are checked for each one. A list such
        // as ["any", "idle"] must satisfy both kinds, which rules out "exitTime" because of "any"
        // and "toSelf" because of "idle".
        for (int source : sources)
        {
            if (source == Transition::ANY_STATE)
            {
                if (node.contains("exitTime"))
                {
                    Fault(where, "a transition from any state cannot have an exit time");
                }
            }
            else
            {
                // The exit time is a fraction of the source state's clip and means nothing without
                // one. The index came from FindState, so it is within states_.
                if (t.exitTime && !c_->states_[static_cast<size_t>(source)].clip)
                {
                    Fault(where, "state " + Quoted(c_->states_[static_cast<size_t>(source)].name) +
                                     " has no clip, so it has no exit time");
                }
                if (node.contains("toSelf"))
                {
                    Fault(where, "\"toSelf\" is for transitions from any state");
                }
            }
        }
        if (faults_.size() != faultsBefore)
        {
            return;
        }
        // Copies are appended in the order the transitions are parsed, so each list keeps file
        // order.
        for (int source : sources)
        {
            t.from = source;
            if (source == Transition::ANY_STATE)
            {
                c_->anyState_.push_back(t);
            }
            else
            {
                c_->fromState_[static_cast<size_t>(source)].push_back(t);
            }
        }
    }

    // Adds one condition to `t` after all checks have passed; any fault beyond an unknown key
    // returns early and leaves `t` as it was. Parameters are stored by index, so they must be
    // parsed first.
    void ParseCondition(const Json& node, Transition& t, const std::string& where)
    {
        if (!node.is_object())
        {
            Fault(where, "must be an object");
            return;
        }
        CheckKeys(node, {"bool", "float", "trigger", "equals", "greater", "less"}, where);
        const int kinds = static_cast<int>(node.contains("bool")) + static_cast<int>(node.contains("float")) +
                          static_cast<int>(node.contains("trigger"));
        // The key that holds the parameter's name also states its expected type, as in {"float":
        // "speed", "greater": 0.1}. None or two of these keys would leave the type undecided.
        if (kinds != 1)
        {
            Fault(where, "name one parameter as \"bool\", \"float\" or \"trigger\"");
            return;
        }
        const Parameter::Type type = node.contains("bool")    ? Parameter::Type::BOOL
                                     : node.contains("float") ? Parameter::Type::FLOAT
                                                              : Parameter::Type::TRIGGER;
        // operator[] on a const JSON object requires the key to exist. The count above ensures
        // that it does, as TypeName returns the very key that was found.
        const Json& nameValue = node[TypeName(type)];
        if (!nameValue.is_string())
        {
            Fault(where, std::string("\"") + TypeName(type) + "\" must name a parameter");
            return;
        }
        const std::string name = nameValue.get<std::string>();
        const int index = c_->FindParameter(name);
        if (index < 0)
        {
            Fault(where, "unknown parameter " + Quoted(name));
            return;
        }
        const Parameter::Type actual = c_->parameters_[static_cast<size_t>(index)].type;
        // Stating the type twice, here and in "parameters", catches a condition written for the
        // wrong parameter before its comparison is read.
        if (actual != type)
        {
            Fault(where, "parameter " + Quoted(name) + " is a " + TypeName(actual) + ", not a " + TypeName(type));
            return;
        }
        Condition condition;
        condition.parameter = index;
        switch (type)
        {
        case Parameter::Type::BOOL: {
            // "equals" is optional: {"bool": "grounded"} alone becomes IS_TRUE, and adding
            // "equals": false makes it IS_FALSE.
            bool equals = true;
            if (auto e = node.find("equals"); e != node.end())
            {
                if (!e->is_boolean())
                {
                    Fault(where, "\"equals\" must be true or false");
                    return;
                }
                equals = e->get<bool>();
            }
            if (node.contains("greater") || node.contains("less"))
            {
                Fault(where, "a bool is compared with \"equals\"");
                return;
            }
            condition.mode = equals ? Condition::Mode::IS_TRUE : Condition::Mode::IS_FALSE;
            break;
        }
        case Parameter::Type::FLOAT: {
            auto greater = node.find("greater");
            auto less = node.find("less");
            auto compared = greater != node.end() ? greater : less;
            // Exactly one comparison must be given. If both are missing, `compared` is the end
            // iterator, so the first test has to stay ahead of the is_number call that
            // dereferences it.
            if ((greater == node.end()) == (less == node.end()) || node.contains("equals") || !compared->is_number())
            {
                Fault(where, "a float is compared with one of \"greater\" or \"less\" and a number");
                return;
            }
            condition.mode = greater != node.end() ? Condition::Mode::GREATER : Condition::Mode::LESS;
            condition.threshold = compared->get<float>();
            break;
        }
        case Parameter::Type::TRIGGER:
            // A trigger is either set or not, so a comparison is refused instead of being ignored.
            if (node.contains("equals") || node.contains("greater") || node.contains("less"))
            {
                Fault(where, "a trigger condition takes no comparison");
                return;
            }
            condition.mode = Condition::Mode::TRIGGER;
            break;
        }
        t.conditions.push_back(condition);
    }

    const SpriteCatalog& catalog_;
    std::vector<std::string>& faults_;
    // Borrowed from the shared pointer that Run holds, and set at the start of Run. The parsing
    // methods must not be called outside it.
    AnimatorController* c_ = nullptr;
};

std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view json, const SpriteCatalog& catalog,
                                                                    std::vector<std::string>& faults)
{
    // The two try blocks separate text that isn't JSON, including empty input, from exceptions
    // thrown while the tree is walked. Only the first kind is labelled "invalid JSON". Neither
    // exception leaves this function: each becomes one fault line and a null result.
    Json root;
    try
    {
        root = Json::parse(json.begin(), json.end());
    }
    catch (const Json::exception& e)
    {
        faults.push_back("invalid JSON: " + ParseMessage(e.what()));
        return nullptr;
    }
    try
    {
        return ControllerParser(catalog, faults).Run(root);
    }
    catch (const Json::exception& e)
    {
        faults.push_back(ParseMessage(e.what()));
        return nullptr;
    }
}

// Returns the position in parameters(), the same number that Condition::parameter stores. Names
// come from the keys of one JSON object, so there is at most one match.
int AnimatorController::FindParameter(std::string_view name) const
{
    // Asked several times a frame by name, of a handful of parameters: a scan, lengths told apart first.
    for (size_t i = 0; i < parameters_.size(); ++i)
    {
        if (parameters_[i].name == name)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::FindState(std::string_view name) const
{
    // The map's transparent comparator, std::less<>, lets find take the string_view directly,
    // without building a std::string for each lookup.
    auto it = stateIndex_.find(name);
    return it == stateIndex_.end() ? -1 : it->second;
}

} // namespace engine
