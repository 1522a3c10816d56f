/*
 * Sends requests through one shared network manager and turns a reply's finished signal into the
 * settling of a pending result. The call returns before that, so the application's event loop has
 * to run for the result to settle; without an application object it is rejected at once.
 */
#include "platform/http_client.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <nlohmann/json.hpp>

namespace zanfo::platform {
namespace {

// The static is set up on the first call, after httpRequest has checked that there is an
// application object to own it.
QNetworkAccessManager& network() {
  // Owned by the application object, so it lives as long as the event loop that serves it.
  static QNetworkAccessManager* manager = new QNetworkAccessManager(QCoreApplication::instance());
  return *manager;
}

}  // namespace

runtime::Pending<HttpResponse> httpRequest(const std::string& url, const std::string& method,
                                           const std::optional<std::string>& body,
                                           const std::string& headersJson) {
  runtime::Pending<HttpResponse> result;
  if (QCoreApplication::instance() == nullptr) {
    result.reject("No application event loop");
    return result;
  }
  QNetworkRequest request(QUrl(QString::fromStdString(url)));
  auto headers = nlohmann::json::parse(headersJson, nullptr, /*allow_exceptions=*/false);
  // Text that does not parse gives a discarded value, which is no object, so the request goes out
  // without these headers.
  if (headers.is_object()) {
    for (const auto& [name, value] : headers.items()) {
      if (value.is_string()) {
        request.setRawHeader(QByteArray::fromStdString(name),
                             QByteArray::fromStdString(value.get<std::string>()));
      }
    }
  }
  const QByteArray payload = body ? QByteArray::fromStdString(*body) : QByteArray();
  QNetworkReply* reply =
      network().sendCustomRequest(request, QByteArray::fromStdString(method), payload);
  QObject::connect(reply, &QNetworkReply::finished, reply, [reply, result] {
    if (reply->error() != QNetworkReply::NoError) {
      result.reject(reply->errorString().toStdString());
    } else {
      HttpResponse response;
      response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
      response.body = reply->readAll().toStdString();
      result.resolve(std::move(response));
    }
    // The reply is still emitting its signal here, so its deletion waits for the event loop.
    reply->deleteLater();
  });
  return result;
}

}  // namespace zanfo::platform
