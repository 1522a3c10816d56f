#pragma once

// Characters as the user sees them (grapheme clusters) that a split by bytes or by code points
// would break, spelled as string literals so that a test row can be written around them: e and a
// combining acute; thumbs up with a medium skin tone; a family of four joined by ZWJ; the flag of
// Turkey; 각 spelled in jamo.
#define CLUSTER_ACUTE_E "e\u0301"
#define CLUSTER_THUMBS "\U0001F44D\U0001F3FD"
#define CLUSTER_FAMILY "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"
#define CLUSTER_FLAG "\U0001F1F9\U0001F1F7"
#define CLUSTER_JAMO "\u1100\u1161\u11A8"
