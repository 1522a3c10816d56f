// Painting one frame: background, gutter, each frame line with its backgrounds, gutter marks,
// number, find matches, text and inline diagnostic, then decorations, selections, ghost text and
// cursors, each later step over the earlier ones.
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <string>

#include "native_view/src/editor_view/editor_view.h"
#include "native_view/src/editor_view/frame_geometry.h"
#include "native_view/src/text_renderer/text_drawing.h"

namespace zanfo::native_view {
namespace {

const Rgba kBreakpointColour{0.9, 0.2, 0.2, 1};
const Rgba kFoldColour{0.5, 0.5, 0.5, 0.8};
const Rgba kCurrentMatchColour{0.91, 0.67, 0.33, 0.35};
const Rgba kOtherMatchColour{0.89, 0.76, 0.33, 0.2};
constexpr double kBackgroundMarkAlpha = 0.3;
// Text is not drawn from further away than this: no line is that long on screen.
constexpr double kFarthestTextStart = 1e7;
constexpr double kMostColumns = 1e7;
// A column or cell the host may name that no line reaches; larger ones count as this.
constexpr std::uint64_t kFarColumn = std::uint64_t{1} << 40;

QColor qcolor(Rgba c) {
  return QColor::fromRgbF(c.r, c.g, c.b, c.a);
}
QColor qcolor(Rgb c, double alpha = 1) {
  return QColor::fromRgbF(c.r, c.g, c.b, alpha);
}

Rgba severity_colour(std::int32_t severity) {
  switch (severity) {
    case 1:
      return {0.957, 0.278, 0.278, 1};
    case 2:
      return {0.8, 0.655, 0.0, 1};
    case 3:
      return {0.31, 0.757, 1.0, 1};
    default:
      return {0.5, 0.5, 0.5, 1};
  }
}

bool finite(const QRectF& r) {
  return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) &&
         std::isfinite(r.height());
}

// Everything the host positions is clipped to the canvas before it reaches the painter, so that
// coordinates far outside the view (or not numbers at all) can neither show nor overflow the
// paint engine's fixed-point arithmetic.
class FramePainter {
 public:
  FramePainter(QPainter& painter, const EditorView& state, const QRectF& dirty)
      : p_(painter), s_(state), fonts_(state.fonts) {
    w_ = state.width;
    h_ = std::max(dirty.height(), state.height);
    cw_ = fonts_.char_width;
    flh_ = fonts_.line_height;
    g_ = gutter_width_for(state.gutter_width, state.total_lines, cw_);
    lh_ = state.frame_line_height();
    sl_ = state.scroll_left;
    const QPaintDevice* device = painter.device();
    const double device_w = device != nullptr ? device->width() : 0;
    const double device_h = device != nullptr ? device->height() : 0;
    canvas_ =
        QRectF(-64, -64, std::max({w_, device_w, 0.0}) + 128, std::max({h_, device_h, 0.0}) + 128);
    if (!finite(canvas_)) canvas_ = QRectF(-64, -64, device_w + 128, device_h + 128);
    // Right of the gutter: what scrolls sideways never reaches into it.
    if (std::isfinite(g_)) {
      text_area_ =
          QRectF(QPointF(std::max(g_, canvas_.left()), canvas_.top()), canvas_.bottomRight());
    }
    window_ = line_window(sl_, text_area_.width(), cw_);
    line_settings_ = {fonts_.regular, fonts_.heading_lg, s_.fg_color, window_.columns};
    number_settings_ = {fonts_.regular, fonts_.heading_lg, s_.gutter_fg_color, 0};
  }

  void paint() {
    p_.setRenderHint(QPainter::Antialiasing, true);
    p_.setRenderHint(QPainter::TextAntialiasing, true);
    fill({0, 0, w_, h_}, qcolor(s_.bg_color));
    fill({0, 0, g_, h_}, qcolor(s_.gutter_bg_color));
    for (const RenderLine& line : s_.frame_lines)
      paint_line_margin(line);
    in_text_area([&] {
      for (const RenderLine& line : s_.frame_lines)
        paint_line_text(line);
    });
    for (const DecorationOverlay& mark : s_.decorations.items())
      paint_decoration(mark);
    in_text_area([&] {
      for (const SelectionRegion& r : s_.selections)
        fill({r.x, r.y, r.w, r.h}, qcolor(s_.selection_color));
      paint_ghost_text();
      if (s_.primary_cursor) {
        paint_cursor(s_.primary_cursor->x, s_.primary_cursor->y, s_.primary_cursor->style);
      }
      for (const CursorData& cursor : s_.extra_cursors)
        paint_cursor(cursor.x, cursor.y, cursor.style);
    });
  }

 private:
  void fill(QRectF rect, const QColor& colour) {
    if (!finite(rect)) return;
    rect = rect.normalized().intersected(canvas_);
    if (rect.isEmpty()) return;
    p_.fillRect(rect, colour);
  }

  bool shows(const QRectF& bounds) const {
    return finite(bounds) && bounds.normalized().intersects(canvas_);
  }

  void fill_ellipse(const QRectF& rect, Rgba colour) {
    if (!shows(rect)) return;
    p_.setPen(Qt::NoPen);
    p_.setBrush(qcolor(colour));
    p_.drawEllipse(rect);
  }

  void fill_triangle(const QPolygonF& triangle, Rgba colour) {
    if (!shows(triangle.boundingRect())) return;
    p_.setPen(Qt::NoPen);
    p_.setBrush(qcolor(colour));
    p_.drawPolygon(triangle);
  }

  // How many cells of a text starting at x can show before the canvas's right edge, with a few
  // to spare for glyphs that reach back over their cells.
  std::int64_t cells_from(double x) const {
    const double columns = std::ceil((canvas_.right() - x) / std::max(cw_, 1.0));
    if (!(columns < kMostColumns)) return static_cast<std::int64_t>(kMostColumns);
    return static_cast<std::int64_t>(std::max(columns, 0.0)) + 8;
  }

  // Paints with everything outside the text area cut away.
  template <typename Paint>
  void in_text_area(Paint paint) {
    if (text_area_.isEmpty()) return;
    p_.save();
    p_.setClipRect(text_area_);
    paint();
    p_.restore();
  }

  // Text starting at x on a line whose glyph box starts at y.
  bool text_may_show(double x, double y) const {
    const double reach = 4 * std::max(lh_, flh_);
    return std::isfinite(x) && std::isfinite(y) && x < canvas_.right() && x > -kFarthestTextStart &&
           y < canvas_.bottom() && y + reach > canvas_.top();
  }

  // The line's backgrounds and what stands beside it in the gutter.
  void paint_line_margin(const RenderLine& line) {
    const double y = line.y;
    // A line wholly outside the canvas shows nothing; its text would reach at most a few line
    // heights beyond its box.
    if (!text_may_show(0, y)) return;
    const LineContent& content = *line.content;
    const double t10 = y + (lh_ - 10) / 2;
    const double t8 = y + (lh_ - 8) / 2;

    if (const auto bg = s_.line_backgrounds.find(line.line); bg != s_.line_backgrounds.end()) {
      fill({0, y, w_, lh_}, qcolor(bg->second));
    }
    if (content.background) fill({g_, y, w_ - g_, lh_}, qcolor(*content.background));
    if (s_.breakpoints.contains(line.line)) fill_ellipse({2, t10, 10, 10}, kBreakpointColour);
    if (const auto fold = s_.folds.find(line.line); fold != s_.folds.end()) {
      const bool collapsed = fold->second;
      const QPolygonF triangle =
          collapsed ? QPolygonF({{g_ - 16, t8}, {g_ - 8, t8 + 4}, {g_ - 16, t8 + 8}})
                    : QPolygonF({{g_ - 16, t8}, {g_ - 8, t8}, {g_ - 12, t8 + 8}});
      fill_triangle(triangle, kFoldColour);
    }
    if (const auto severity = s_.diagnostic_severity.find(line.line);
        severity != s_.diagnostic_severity.end()) {
      fill_ellipse({4, t8, 8, 8}, severity_colour(severity->second));
    }

    const std::string number = std::to_string(line.line);
    const double number_x = g_ - 20 - cw_ * static_cast<double>(number.size());
    if (text_may_show(number_x, y)) {
      s_.number_layouts
          .layout_of(
              line.line, number_settings_,
              [&] { return text_renderer::PreparedLine(number, {}, fonts_, s_.gutter_fg_color); })
          .draw(p_, number_x, y, fonts_.ascent);
    }
  }

  // The line's find matches, text and inline message, moved left by the sideways scroll.
  void paint_line_text(const RenderLine& line) {
    const double y = line.y;
    if (!text_may_show(0, y)) return;
    const LineContent& content = *line.content;
    // Where the line's first column stands.
    const double x0 = g_ - sl_;

    // Where the text sent stands: at the line's start, or where its part begins.
    const double part_x = x0 + cw_ * static_cast<double>(cells_before(content));

    for (const FindHighlight& match : s_.find_highlights) {
      if (static_cast<std::int64_t>(match.line) + 1 != line.line) continue;
      std::int64_t col = match.col;
      if (content.place.line_cells) {
        // On a part, a match is placed only where it lies within the text sent.
        col -= static_cast<std::int64_t>(std::min<std::uint64_t>(content.place.column, kFarColumn));
        if (col < 0 || col + match.len > static_cast<std::int64_t>(content.text.size())) continue;
      }
      const ColumnSpan span =
          highlight_columns(content.text, content.cells, static_cast<std::int32_t>(col), match.len);
      fill({part_x + cw_ * span.start, y, cw_ * span.length, lh_},
           qcolor(match.current > 0 ? kCurrentMatchColour : kOtherMatchColour));
    }

    const auto [from, to] = drawn_bytes(content);
    const double text_x = part_x + cw_ * static_cast<double>(content.cells.cellsBefore(
                                             content.text, static_cast<std::int64_t>(from)));
    if (from < to && text_may_show(text_x, y)) {
      s_.line_layouts
          .layout_of({line.content, window_.first_column}, line_settings_,
                     // Copies: clang 14 cannot capture a structured binding.
                     [&, from = from, to = to] { return lay_out_part(content, from, to); })
          .draw(p_, text_x, y, fonts_.ascent);
    }

    if (const auto diagnostic = s_.diagnostics.find(line.line);
        diagnostic != s_.diagnostics.end()) {
      const double x = x0 + cw_ * static_cast<double>(content.line_cells()) + 16;
      if (text_may_show(x, y)) {
        text_renderer::draw_text(p_, diagnostic->second.message, fonts_,
                                 text_renderer::parse_color(diagnostic->second.color), x, y,
                                 fonts_.ascent, cells_from(x));
      }
    }
  }

  static std::int64_t cells_before(const LineContent& content) {
    return static_cast<std::int64_t>(
        std::min<std::uint64_t>(content.place.cells_before, kFarColumn));
  }

  // The bytes of the text the paint draws: those in its window, from the cluster that covers the
  // window's first cell (a wide one may begin a cell before it). The window counts from the
  // line's first cell, a part's text from its own; nothing outside the text sent is drawn, so
  // the rest of a long line waits for the host to send it with its colours.
  std::pair<std::size_t, std::size_t> drawn_bytes(const LineContent& content) const {
    const std::string_view text = content.text;
    const std::int64_t first = window_.first_column - cells_before(content);
    const std::int64_t end = first + window_.columns;
    const std::int64_t from = first <= 0 ? 0 : content.cells.clusterAtCell(text, first);
    const std::int64_t to = end <= 0 ? 0 : content.cells.clusterAtCell(text, end);
    return {static_cast<std::size_t>(from), static_cast<std::size_t>(std::max(from, to))};
  }

  // The part of the line in the paint's window: a long line is laid out only where it shows.
  text_renderer::PreparedLine lay_out_part(const LineContent& content, std::size_t from,
                                           std::size_t to) const {
    const auto [first_token, end_token] = content.tokens_meeting(from, to);
    const text_renderer::LinePart part{from, to, first_token, end_token};
    return text_renderer::PreparedLine(content.text, content.tokens, fonts_, s_.fg_color, part);
  }

  void stroke(const QPainterPath& path, Rgb colour) {
    if (!shows(path.boundingRect().adjusted(-1, -1, 1, 1))) return;
    p_.setBrush(Qt::NoBrush);
    p_.setPen(QPen(qcolor(colour), 1));
    p_.drawPath(path);
  }

  // Types are compared exactly, letter case included; any other type draws nothing.
  void paint_decoration(const DecorationOverlay& mark) {
    const Rgb colour = text_renderer::parse_color(mark.color);
    const double yb = mark.y + mark.h - 1;
    if (mark.type == "underline") {
      // Only the part over the canvas is stroked; the rest could not show.
      const double from = std::max(std::min(mark.x, mark.x + mark.w), canvas_.left());
      const double to = std::min(std::max(mark.x, mark.x + mark.w), canvas_.right());
      if (!std::isfinite(yb) || !(from <= to)) return;
      QPainterPath path({from, yb});
      path.lineTo(to, yb);
      stroke(path, colour);
    } else if (mark.type == "underline-wavy") {
      const auto points =
          wavy_underline_points(mark.x, yb, mark.w, canvas_.left(), canvas_.right());
      QPainterPath path({points.front().x, points.front().y});
      for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i].x, points[i].y);
      stroke(path, colour);
    } else if (mark.type == "background") {
      fill({mark.x, mark.y, mark.w, mark.h}, qcolor(colour, kBackgroundMarkAlpha));
    }
  }

  void paint_ghost_text() {
    if (!s_.ghost_text) return;
    const GhostText& ghost = *s_.ghost_text;
    if (!text_may_show(ghost.x, ghost.y)) return;
    text_renderer::draw_text(p_, ghost.text, fonts_, ghost.colour, ghost.x, ghost.y, fonts_.ascent,
                             cells_from(ghost.x));
  }

  // Cursors take the font's line height, not the frame's. Style 1 is a block, 2 an underline,
  // anything else a bar.
  void paint_cursor(double x, double y, std::int32_t style) {
    const QColor colour = qcolor(s_.cursor_color);
    switch (style) {
      case 1:
        return fill({x, y, cw_, flh_}, colour);
      case 2:
        return fill({x, y + flh_ - 2, cw_, 2}, colour);
      default:
        return fill({x, y, 2, flh_}, colour);
    }
  }

  QPainter& p_;
  const EditorView& s_;
  const FontSet& fonts_;
  double w_ = 0;
  double h_ = 0;
  double cw_ = 0;
  double flh_ = 0;
  double g_ = 0;
  double lh_ = 0;
  double sl_ = 0;
  QRectF canvas_;
  QRectF text_area_;
  LineWindow window_;
  LayoutSettings line_settings_;
  LayoutSettings number_settings_;
};

}  // namespace

void EditorView::draw(QPainter& painter, const QRectF& dirty) const {
  changed_since_paint_ = false;
  painter.save();
  FramePainter(painter, *this, dirty).paint();
  painter.restore();
  line_layouts.drop_unused();
  number_layouts.drop_unused();
}

}  // namespace zanfo::native_view
