// Draws a line of "i" and a line of "M" in a native editor asked for a family that is not
// installed, and prints the font it chose and how far each line's ink reaches. The font
// fallback test runs it under a font configuration of its own, which Qt reads only when it
// starts.
#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <algorithm>
#include <cstdio>

#include "editor_fixture.h"
#include "native_view/src/lib/kolt_editor.h"

namespace {

using zanfo::native_view::test::near;

// The right-most column of the row band that is not the background.
int inkEnd(const QImage& image, int top, int bottom, const QColor& background) {
  int end = -1;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (!near(image.pixelColor(x, y), background, 40)) end = std::max(end, x);
    }
  }
  return end;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  zanfo::native_view::test::NativeEditor editor(900, 100);
  const KoltEditorHandle h = editor.handle();
  kolt_editor_set_font(h, "Menlo", 14);
  kolt_editor_set_bg_color(h, 0, 0, 0);
  kolt_editor_set_gutter_fg_color(h, 0, 0, 0);
  editor.state().gutter_bg_color = {0, 0, 0};
  kolt_editor_cache_line(h, 1, "iiiiiiiiiiiiiiiiiiii", "");
  kolt_editor_cache_line(h, 2, "MMMMMMMMMMMMMMMMMMMM", "");
  kolt_editor_set_viewport(h, 1, 2, 0, 2, 20);
  const QImage image = editor.paint();
  const QColor black(0, 0, 0);
  std::printf("%s\n%d %d\n", qPrintable(QFontInfo(editor.state().fonts.regular).family()),
              inkEnd(image, 0, 20, black), inkEnd(image, 20, 40, black));
  return 0;
}
