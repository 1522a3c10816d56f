#pragma once

#include <cstddef>
#include <string>

#include "bench_documents.h"

namespace zanfo::bench {

inline constexpr const char* kBenchDatabase = "bench";
inline constexpr const char* kBenchCollection = "customers";  // kBenchDocuments of them
// The first kBenchSmallDocuments of the same documents.
inline constexpr const char* kBenchSmallCollection = "customers10k";
inline constexpr int kBenchSmallDocuments = 10000;
// The first kBenchTinyDocuments, for costs at a hundredth of the full count.
inline constexpr const char* kBenchTinyCollection = "customers1k";
inline constexpr int kBenchTinyDocuments = 1000;
// A collection without end: its cursor repeats the first kBenchSmallDocuments documents round
// after round, as one of tens of millions of documents would go on.
inline constexpr const char* kBenchEndlessCollection = "customersEndless";
// Collections without end of each DocumentShape, whose answers stop at the answer's bound of
// bytes (or, for the small documents, of documents).
inline constexpr const char* kBenchEndlessShapeCollections[] = {
    "smallEndless", "longStringsEndless", "smallIntegersEndless"};
inline constexpr int kBenchShapeDocuments = 100;
// Collections without end of documents of one long value (LongValue, bench_documents.h), at
// three lengths (1x, 10x, 100x), whose answers stop at the answer's bound of bytes.
inline constexpr std::size_t kBenchLongValueLengths[] = {150'000, 1'500'000, 15'000'000};
inline constexpr const char* kBenchLongValueCollections[][3] = {
    {"binary150kEndless", "binary1500kEndless", "binary15mEndless"},
    {"controls150kEndless", "controls1500kEndless", "controls15mEndless"}};
inline constexpr int kBenchLongValueDocuments = 2;
// Documents per reply batch: about 6 MB, near what a real server packs into a 16 MB batch of
// such documents, so the run measures the client more than round trips.
inline constexpr int kBenchBatchSize = 10000;

// Starts the wire server in a child process (so that its memory does not count as the
// client's), holding the bench documents; answers its connection string. Call before any
// thread exists.
std::string startBenchServer();
void stopBenchServer();

}  // namespace zanfo::bench
