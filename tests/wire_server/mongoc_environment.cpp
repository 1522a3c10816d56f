// libmongoc wants one init and one cleanup per process.
#include <gtest/gtest.h>
#include <mongoc/mongoc.h>

namespace {

class MongocEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { mongoc_init(); }
  void TearDown() override { mongoc_cleanup(); }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new MongocEnvironment);

}  // namespace
