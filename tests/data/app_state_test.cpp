/*
 * Saves and reads app state through a new store for each test, first in the native database and
 * then, with platform 5, in web storage under prefixed keys.
 */
#include "data/connection_store/app_state.h"

#include <gtest/gtest.h>

#include "store_fixture.h"

namespace zanfo::data {
namespace {

using AppStateTest = StoreFixture;

TEST_F(AppStateTest, MissingKeysReadEmptyAndSavesOverwrite) {
  EXPECT_EQ(getState("never"), "");
  saveState("analyticsEnabled", "1");
  saveState("analyticsEnabled", "0");
  EXPECT_EQ(getState("analyticsEnabled"), "0");
  StoreDb& db = getDb();
  // A second row for the key could still let the newer value be read back, so the row count is
  // what proves that the save replaced the first one.
  EXPECT_EQ(db.all("SELECT * FROM app_state WHERE key = 'analyticsEnabled'").size(), 1u);
  saveState("lastDb", "");
  EXPECT_EQ(getState("lastDb"), "");
}

TEST_F(AppStateTest, KeysAndValuesRoundTripByteForByte) {
  for (const std::string text : {"it's 'quoted'", "ünïcødé ✓", "line\nbreak", "back\\slash"}) {
    saveState(text, text + "!");
    EXPECT_EQ(getState(text), text + "!");
  }
}

class WebAppStateTest : public StoreFixture {
 protected:
  void SetUp() override { useStore(5); }
};

TEST_F(WebAppStateTest, UsesPrefixedStorageKeysAndTransientModeKeepsEarlierValues) {
  saveState("lastColl", "orders");
  EXPECT_EQ(webStorage_->getItem("zanfo-state-lastColl"), "orders");
  EXPECT_EQ(getState("lastColl"), "orders");
  // From here a save is dropped while a read still reaches storage, so both checks find "orders".
  setWebTransient(true);
  saveState("lastColl", "customers");
  EXPECT_EQ(webStorage_->getItem("zanfo-state-lastColl"), "orders");
  EXPECT_EQ(getState("lastColl"), "orders");
  EXPECT_EQ(getState("missing"), "");
}

}  // namespace
}  // namespace zanfo::data
