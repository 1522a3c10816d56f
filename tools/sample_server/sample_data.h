#pragma once

#include <cstddef>

#include "wire_server.h"

namespace zanfo::sample {

// Seeds the sample databases: "sample_shop" (customers, orders, products), "sample_blog"
// (posts, comments) and "analytics" (events, and an empty archive). The same documents every
// time: ids, dates and values come from a fixed-seed generator. Answers how many were inserted.
std::size_t seedSampleData(testsupport::WireServer& server);

}  // namespace zanfo::sample
