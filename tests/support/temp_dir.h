#pragma once
// A fresh directory for a test, removed with its contents.
#include "engine/platform/temp_dir.h"

namespace testing_support
{

class TempDir : public engine::TempDir
{
  public:
    TempDir() : engine::TempDir("quarrapin-test")
    {
    }
};

} // namespace testing_support
