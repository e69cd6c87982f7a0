#pragma once
// The player's data folder in the browser: the page's file system at DATA_DIR, kept in IndexedDB
// (web_storage.js reads it in before the game starts). After every frame, AfterFrame writes the folder back
// when the frame changed anything in it, so a write is on its way to the browser's storage before the page
// does anything else (a reload included).
#include <string>

namespace engine
{

class WebStorage
{
  public:
    static constexpr const char* DATA_DIR = "/data";

    // Why the browser keeps nothing (no IndexedDB, a failed write-back); empty when all is well.
    static std::string Problem();
    static void AfterFrame();
};

} // namespace engine
