// A damaged store file, or a link in its place: every operation fails with SQLite's reason and
// the file's path, a read is told apart from an empty store, and the file is never written.
#include "store_damage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/connection_store/app_state.h"
#include "data/connection_store/saved_connections.h"
#include "data/connection_store/store_database.h"
#include "store_fixture.h"

namespace zanfo::data {
namespace {

using testsupport::fileBytes;
using testsupport::StoreDamage;

class StoreDamageTest : public StoreFixture, public ::testing::WithParamInterface<StoreDamage> {};

TEST_P(StoreDamageTest, EveryOperationSaysWhatIsWrongAndWhereAndTheFileIsNeverWritten) {
  const StoreDamage& damage = GetParam();
  // A store of several pages, with one connection and the notice already shown.
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(createConnection({std::string(200, 'n'), "h", 1, "mongodb://h/"}).has_value());
  }
  saveState("analyticsNoticeShown", "1");
  closeStore();
  const std::filesystem::path spare = dir_.path() / "spare";
  std::filesystem::create_directories(spare);
  damage.apply(storeFile(), spare);
  const std::string before = fileBytes(storeFile());
  const std::string sparedBefore = fileBytes(spare / "real.db");

  // As at start-up: the module is set up again on the damaged file.
  resetConnectionStore(StoreSettings{4, storeFile().parent_path(), webStorage_});
  const std::string where = std::string(damage.reason) + " (" + storeFile().string() + ")";

  const ConnectionsRead read = readAllConnections();
  EXPECT_TRUE(read.connections.empty());
  EXPECT_EQ(read.failure, where);
  EXPECT_TRUE(getAllConnections().empty());

  std::string failure;
  EXPECT_EQ(readState("analyticsNoticeShown", &failure), std::nullopt);
  EXPECT_EQ(failure, where);
  EXPECT_EQ(getState("analyticsNoticeShown"), "");

  failure.clear();
  EXPECT_FALSE(createConnection({"new", "h", 1, ""}, &failure).has_value());
  EXPECT_EQ(failure, where);
  const StoreChange saved = trySaveState("lastDb", "shop");
  EXPECT_FALSE(saved.ok);
  EXPECT_EQ(saved.message, where);
  const StoreChange removed = removeConnection("abc");
  EXPECT_FALSE(removed.ok);
  EXPECT_EQ(removed.message, where);
  saveState("lastColl", "items");
  EXPECT_TRUE(deleteConnection("abc"));

  closeStore();
  EXPECT_EQ(fileBytes(storeFile()), before) << "the file is kept as it was";
  EXPECT_EQ(fileBytes(spare / "real.db"), sparedBefore) << "a link's target is never touched";
}

INSTANTIATE_TEST_SUITE_P(EveryDamage, StoreDamageTest,
                         ::testing::ValuesIn(testsupport::kStoreDamages),
                         [](const auto& info) { return testsupport::damageTestName(info.param); });

// An empty file is what SQLite itself makes of a new database: the store takes it as one.
TEST_F(StoreFixture, AnEmptyFileIsANewStore) {
  closeStore();
  std::filesystem::resize_file(storeFile(), 0);
  resetConnectionStore(StoreSettings{4, storeFile().parent_path(), webStorage_});
  const ConnectionsRead read = readAllConnections();
  EXPECT_EQ(read.failure, "");
  EXPECT_TRUE(read.connections.empty());
  EXPECT_EQ(readState("analyticsNoticeShown"), std::optional<std::string>(""));
  EXPECT_TRUE(trySaveState("lastDb", "shop").ok);
}

}  // namespace
}  // namespace zanfo::data
