/*
 * Lists ways to spoil a store file, each with the reason expected when the store refuses it. An
 * entry's apply() changes the disk at once and keeps no state, and damageTestName() turns its name
 * into a test name. Entries do not build on one another: each expects a sound store file at the
 * path.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zanfo::testsupport {

// A file that cannot be opened gives an empty string, just as an empty file does.
inline std::string fileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFileBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// One way a store file "zanfo.db" gets damaged, or replaced by a link, and SQLite's reason for
// refusing it as the store's messages give it.
struct StoreDamage {
  const char* name;
  // Damages the store file at `file`; `spare` is an existing folder for whatever else it needs
  // (a link's target, "real.db").
  void (*apply)(const std::filesystem::path& file, const std::filesystem::path& spare);
  const char* reason;
};

inline constexpr const char* kStoreLinkReason =
    "unable to open database file: it is a symbolic link, which the store never follows";

inline constexpr StoreDamage kStoreDamages[] = {
    {"truncated to half",
     [](const std::filesystem::path& file, const std::filesystem::path&) {
       std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
     },
     "database disk image is malformed"},
    {"truncated to its first page",
     [](const std::filesystem::path& file, const std::filesystem::path&) {
       // One page at SQLite's default size: the header stays whole, but the later pages it counts
       // are gone. The file must be longer than this, or resize_file() would not cut it.
       std::filesystem::resize_file(file, 4096);
     },
     "database disk image is malformed"},
    {"truncated inside its header",
     [](const std::filesystem::path& file, const std::filesystem::path&) {
       // SQLite's header takes 100 bytes, so this keeps its opening signature and loses the rest.
       std::filesystem::resize_file(file, 50);
     },
     "database disk image is malformed"},
    {"garbage",
     [](const std::filesystem::path& file, const std::filesystem::path&) {
       std::string garbage;
       // The bytes are the same on every run: 0, 138, 25 and so on, which is not SQLite's
       // signature.
       for (int i = 0; i < 20000; ++i)
         garbage.push_back(static_cast<char>((i * 7919) % 251));
       writeFileBytes(file, garbage);
     },
     "file is not a database"},
    {"a text file",
     [](const std::filesystem::path& file, const std::filesystem::path&) {
       writeFileBytes(file, "These are not the saved connections you are looking for.\n");
     },
     "file is not a database"},
    {"a link to a sound store",
     [](const std::filesystem::path& file, const std::filesystem::path& spare) {
       // The store moves away first, as a link cannot be made over an existing file. A rename
       // needs both folders on one file system.
       std::filesystem::rename(file, spare / "real.db");
       std::filesystem::create_symlink(spare / "real.db", file);
     },
     kStoreLinkReason},
    {"a link to nowhere",
     [](const std::filesystem::path& file, const std::filesystem::path& spare) {
       std::filesystem::remove(file);
       std::filesystem::create_symlink(spare / "missing.db", file);
     },
     kStoreLinkReason},
};

// A test name of letters, digits and "_".
inline std::string damageTestName(const StoreDamage& damage) {
  std::string name;
  for (const char c : std::string(damage.name)) {
    // "a link to nowhere" becomes "a_link_to_nowhere". The cast matters because isalnum() is
    // undefined for negative char values.
    name += (std::isalnum(static_cast<unsigned char>(c)) != 0) ? c : '_';
  }
  return name;
}

}  // namespace zanfo::testsupport
