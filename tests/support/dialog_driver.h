#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zanfo::test_support {

// Answers the next modal dialog from the event loop, as a user would: `look` sees it first (to
// take a screenshot), then the button titled `press` is clicked, or `key` is pressed on the
// dialog when it has no such button. A dialog still open after two seconds is closed, so that
// no test waits for a user. The timers go with the driver.
class DialogDriver {
 public:
  struct Seen {
    std::string text;
    std::vector<std::string> buttons;  // in the dialog's order
    std::string defaultButton;
  };

  explicit DialogDriver(std::string press, Qt::Key key = Qt::Key_Escape,
                        std::function<void(QWidget& dialog)> look = {});
  DialogDriver(const DialogDriver&) = delete;
  DialogDriver& operator=(const DialogDriver&) = delete;

  // What the dialog showed; nothing while none was answered.
  const std::optional<Seen>& seen() const { return seen_; }

 private:
  void answer();

  std::string press_;
  Qt::Key key_;
  std::function<void(QWidget&)> look_;
  QTimer poll_;
  QTimer patience_;
  std::optional<Seen> seen_;
};

}  // namespace zanfo::test_support
