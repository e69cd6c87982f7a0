#pragma once
// Steps every animator once a frame (frame step 6) by the fixed frame time,
// and keeps the parsed controllers and the sprite catalog they are checked
// against. Animators find it with runtime.GetOrAddSystem<AnimatorSystem>().
#include "engine/core/ref.h"
#include "engine/core/system.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class Animator;
class AnimatorController;
class SpriteCatalog;

class AnimatorSystem : public System
{
  public:
    AnimatorSystem();
    ~AnimatorSystem() override;

    // Advances the animators that are active and enabled, in the order they
    // were created. Their events may change parameters, enable or disable
    // animators, create and destroy objects; animators created during this
    // step first advance in the next frame.
    void Animate(float dt) override;

    // The controller of a resource path: "anim/player" is the file
    // anim/player.json under the asset root. Parsed once and cached. A file
    // that is missing or faulty gives one error line per fault, each naming
    // the file ("Animator controller FILE: FAULT"), and null (also cached).
    std::shared_ptr<const AnimatorController> Controller(std::string_view path);

    // The catalog controllers are checked against; by default the art
    // build's sprite manifest under the asset root, read on first use.
    // Setting another one forgets the controllers parsed so far.
    void SetSpriteCatalog(std::shared_ptr<const SpriteCatalog> catalog);
    const SpriteCatalog& spriteCatalog();

    // Called by an animator when it is first created on an active object.
    void Register(Animator& animator);

  private:
    std::vector<Ref<Animator>> animators_;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
    std::shared_ptr<const SpriteCatalog> catalog_;
};

} // namespace engine
