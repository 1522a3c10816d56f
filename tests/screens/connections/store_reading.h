#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "ui/widget.h"

// What a user could find of a secret after a save: in the store file, read with SQLite and byte
// by byte, and in the texts of the list's cards.
namespace zanfo::connections {

// Every text of every row of every table of the store file, read with SQLite.
std::string everythingIn(const std::filesystem::path& file);

// The file's bytes as they are on disk.
std::string bytesOf(const std::filesystem::path& file);

// What the store file holds, every text of it and every byte, in lower case.
std::string storeContents();

// Every text the cards show, in lower case, one line each.
std::string cardTexts(const std::vector<ui::Widget>& cards);

}  // namespace zanfo::connections
