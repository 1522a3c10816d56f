#pragma once

#include <QCoreApplication>
#include <QNetworkReply>
#include <QTest>

namespace zanfo::testsupport {

// How many of the program's HTTP requests have had neither their answer nor their failure yet:
// Qt's replies live under the application's network manager.
inline int httpRequestsUnderWay() {
  int count = 0;
  for (const QNetworkReply* reply : QCoreApplication::instance()->findChildren<QNetworkReply*>()) {
    if (!reply->isFinished()) ++count;
  }
  return count;
}

// Runs the event loop until every HTTP request the program started has finished (a minute at
// most): what a request carried has then reached its server, and nothing is on its way.
inline bool everyHttpRequestFinishes() {
  return QTest::qWaitFor([] { return httpRequestsUnderWay() == 0; }, 60000);
}

}  // namespace zanfo::testsupport
