/*
 * Turns the saved store and the shown cards into plain text that a test can search for a value.
 * storeContents() joins the rows read through SQLite with the raw bytes of the same file, so text
 * that no query returns can still be found.
 */
#include "store_reading.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "base/ascii_case.h"
#include "data/connection_store/store_database.h"
#include "ui/text.h"
#include "widget_probe.h"

namespace zanfo::connections {

std::string everythingIn(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  std::string all;
  std::vector<std::string> tables;
  sqlite3_exec(
      db, "SELECT name FROM sqlite_master WHERE type = 'table'",
      [](void* out, int, char** values, char**) {
        static_cast<std::vector<std::string>*>(out)->push_back(values[0]);
        // A non-zero result would make sqlite3_exec stop before the remaining rows.
        return 0;
      },
      &tables, nullptr);
  for (const std::string& table : tables) {
    sqlite3_exec(
        db, ("SELECT * FROM \"" + table + "\"").c_str(),
        [](void* out, int count, char** values, char**) {
          for (int i = 0; i < count; ++i) {
            // SQLite passes SQL NULL as a null pointer, from which a std::string can't be built.
            if (values[i] != nullptr)
              *static_cast<std::string*>(out) += std::string(values[i]) + "\n";
          }
          return 0;
        },
        &all, nullptr);
  }
  sqlite3_close(db);
  return all;
}

std::string bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // Stream buffer iterators keep whitespace, which formatted reading would skip.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string storeContents() {
  // Search text must be lower case too.
  return asciiLowered(everythingIn(data::storeFile()) + bytesOf(data::storeFile()));
}

std::string cardTexts(const std::vector<ui::Widget>& cards) {
  std::string all;
  for (const ui::Widget& card : cards) {
    for (const ui::Widget& w : probe::descendants(card))
      all += asciiLowered(ui::textOf(w)) + "\n";
  }
  return all;
}

}  // namespace zanfo::connections
