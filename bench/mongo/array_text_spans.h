#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace zanfo::bench {

// Where each element of the one array in a document's text starts and ends, for texts whose
// elements hold no comma (the benchmarks' arrays of small values).
std::vector<std::pair<std::size_t, std::size_t>> elementSpans(const std::string& text);

}  // namespace zanfo::bench
