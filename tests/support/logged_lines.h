#pragma once

#include <QtGlobal>
#include <string>

namespace zanfo::test_support {

// Every line the program's log (Qt's message log, where the driver's lines go) is given while it
// lives; the handler before it is put back after.
class LoggedLines {
 public:
  LoggedLines() { previous_ = qInstallMessageHandler(&LoggedLines::record); }
  ~LoggedLines() {
    qInstallMessageHandler(previous_);
    lines().clear();
  }
  LoggedLines(const LoggedLines&) = delete;
  LoggedLines& operator=(const LoggedLines&) = delete;

  static std::string all() { return lines(); }

 private:
  static std::string& lines() {
    static std::string logged;
    return logged;
  }
  static void record(QtMsgType, const QMessageLogContext&, const QString& message) {
    lines() += message.toStdString() + "\n";
  }
  QtMessageHandler previous_ = nullptr;
};

}  // namespace zanfo::test_support
