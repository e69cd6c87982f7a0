/*
 * Holds the latest level text in memory and writes it to one recovery file at a limited rate.
 * Changed stores the text and marks it pending, Poll writes it once the interval has passed, and
 * Flush writes without waiting. Poll has to be called regularly, or the last of a burst of edits
 * stays in memory until Flush.
 */
#include "game/editor/level_recovery.h"

#include "engine/core/log.h"
#include "engine/core/file_read.h"
#include "engine/core/file_write.h"
#include "engine/store/data_dir.h"

#include <system_error>
#include <utility>

namespace game
{

std::filesystem::path LevelRecovery::Path()
{
    return engine::DataDir() / FILE_NAME;
}

std::optional<LevelData> LevelRecovery::Read()
{
    std::error_code ec;
    if (!std::filesystem::exists(Path(), ec))
    {
        return std::nullopt;
    }
    engine::FileRead read = engine::ReadRegularFile(Path(), LevelData::MAX_TEXT_BYTES);
    if (!read.ok())
    {
        engine::Log::Error("Editor recovery copy not read: " + read.error);
        return std::nullopt;
    }
    std::string error;
    std::optional<LevelData> data = LevelData::Create(read.text, &error);
    if (!data)
    {
        engine::Log::Error("Editor recovery copy is no level: " + error);
    }
    return data;
}

void LevelRecovery::Remove()
{
    std::error_code ec;
    std::filesystem::remove(Path(), ec);
}

void LevelRecovery::Changed(std::string text, double now)
{
    text_ = std::move(text);
    pending_ = true;
    Poll(now);
}

void LevelRecovery::Poll(double now)
{
    // The first change is written at once, as lastWrite_ is still empty. After a write at 10.0, a
    // change at 10.4 waits and a Poll at 11.0 writes it.
    if (pending_ && (!lastWrite_ || now - *lastWrite_ >= MIN_INTERVAL))
    {
        lastWrite_ = now;
        Write();
    }
}

void LevelRecovery::Flush()
{
    if (pending_)
    {
        Write();
    }
}

void LevelRecovery::Write()
{
    // Cleared before the attempt, so a failing write is logged once and not repeated by each Poll;
    // the next Changed makes the text pending again.
    pending_ = false;
    std::error_code ec;
    std::filesystem::create_directories(Path().parent_path(), ec);
    std::string error;
    if (!engine::WriteTextFileAtomically(Path(), text_ + "\n", &error))
    {
        engine::Log::Error("Editor recovery copy not written: " + error);
        return;
    }
    ++writes_;
}

} // namespace game
