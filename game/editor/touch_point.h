#pragma once
// The editor's touch marker: while a finger is down it follows it and
// notes the first placed object it touches (by name). Nothing else reads
// what it notes; selection goes through the placed objects themselves.
#include "engine/core/behaviour.h"

#include <string>

namespace game
{

class TouchPoint : public engine::Behaviour
{
  public:
    void Show();
    void Hide();
    void SetPosition();

    bool isTouchObject() const
    {
        return isTouchObject_;
    }
    const std::string& selectedObject() const
    {
        return selectedObject_;
    }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnDisable() override;

  private:
    bool isTouchObject_ = false;
    std::string selectedObject_;
};

} // namespace game
