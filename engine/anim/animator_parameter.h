#pragma once
// An animator parameter named once and found by index after its first use,
// for the calls a behaviour makes every frame (the character sets three):
//
//   engine::AnimatorParameter up{"Up"};      // a member of the behaviour
//   anim->SetFloat(up, body->velocity().y);  // the name is looked up once
//
// It remembers the animator load it was found in, so it may be used with
// any animator: with another one, or after its controller changed, it finds
// the name again (warning as the by-name calls do when it is missing).
// One per behaviour, not shared between threads.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine
{

class AnimatorParameter
{
  public:
    explicit AnimatorParameter(std::string_view name) : name_(name)
    {
    }

    const std::string& name() const
    {
        return name_;
    }

  private:
    friend class Animator;

    std::string name_;
    // What the last look-up found: in which load, for which kind of call, and where (-1: not there).
    uint64_t load_ = 0;
    int type_ = -1;
    int index_ = -1;
};

} // namespace engine
