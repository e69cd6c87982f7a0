#include "app/level_fmt_command.h"

#include "content/catalogues/editor_catalogues.h"
#include "engine/core/file_read.h"
#include "game/editor/level_validation.h"
#include "game/levels/level_data.h"

#include <iostream>
#include <optional>
#include <vector>

namespace
{
// What keeps the record from being played as written: what the game would
// leave out when it builds the level (beyond its limits) and what the level
// lacks (one door, one treasure, templates the game places). Objects beyond
// the screen's edge are placed all the same: no fault.
std::vector<std::string> Problems(const game::LevelData& record)
{
    const std::vector<game::LevelObjectList> sets = content::LevelSetCatalogues();
    const game::TrapList traps = content::TrapCatalogue();
    return game::LevelValidation::Faults(
        record, [&](const std::string& path) { return game::LevelValidation::Offers(sets, traps, path); });
}
} // namespace

int RunLevelFmt(const std::string& file)
{
    return RunLevelFmt(file, std::cout, std::cerr);
}

int RunLevelFmt(const std::string& file, std::ostream& out, std::ostream& err)
{
    engine::FileRead read = engine::ReadRegularFile(file, game::LevelData::MAX_TEXT_BYTES);
    if (!read.ok())
    {
        err << "level fmt: " << file << ": " << read.error << '\n';
        return 1;
    }
    std::string fault;
    std::optional<game::LevelData> data = game::LevelData::Create(read.text, &fault);
    if (!data)
    {
        err << "level fmt: " << file << ": not a level: " << fault << '\n';
        return 1;
    }
    const std::vector<std::string> problems = Problems(*data);
    if (!problems.empty())
    {
        for (const std::string& problem : problems)
        {
            err << "level fmt: " << file << ": " << problem << '\n';
        }
        return 1;
    }
    data->WriteJson([&out](std::string_view part) { out << part; });
    out << '\n';
    return out.good() ? 0 : 1;
}
