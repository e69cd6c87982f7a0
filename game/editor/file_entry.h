#pragma once
// One level file in the save panel's list: its name without the extension,
// coloured while it is the picked one, and a tick when the file carries a
// proof that its level can be won.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/color.h"

#include <string>

namespace engine
{
class GameObject;
class UiText;
} // namespace engine

namespace game
{

class FileEntry : public engine::Behaviour
{
  public:
    std::string levelName;
    std::string path;
    // Entry template configuration.
    engine::Ref<engine::UiText> fileName;
    engine::Ref<engine::GameObject> proofMark;
    engine::Color selectColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    engine::Color defaultColor{0.0f, 1.0f, 1.0f, 1.0f};

    void Load(const std::string& entry);
    // Reads the file again for its proof (it may have been saved since).
    void Refresh();
    bool isProven() const
    {
        return proven_;
    }
    void Select();
    void Select(bool isSelect);
    void LoadLevel();

  private:
    bool proven_ = false;
};

} // namespace game
