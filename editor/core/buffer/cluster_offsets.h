#pragma once

#include <cstdint>

#include "editor/core/buffer/text_buffer.h"

namespace zanfo::editor {

// The clusters of a buffer asked about at offsets of its whole text. Each line's clusters are
// those of its own text (base/text_clusters.h), as the cursors see them, so a line break always
// stands between two clusters, also after a carriage return. Between two ASCII characters, and
// beside a line break, the answer needs no line lookup.

// True at 0, at the end and beyond it, and between two clusters of a line.
bool isClusterBoundaryAt(const TextBuffer& buffer, std::int64_t offset);

// Whether the bytes [from, to) split no cluster: both ends stand between clusters. What every
// search of the editor asks of a place it found.
bool holdsWholeClusters(const TextBuffer& buffer, std::int64_t from, std::int64_t to);

// The first boundary after the offset: the end of the cluster that holds its byte, the line
// break after a line's end; the text's length from the last cluster on, 0 before the text.
std::int64_t clusterEndAt(const TextBuffer& buffer, std::int64_t offset);

}  // namespace zanfo::editor
