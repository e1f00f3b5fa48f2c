#pragma once
// HTTP(S) GET requests of the whole program. Each call makes its own client on the calling thread
// and waits for it in a local event loop: the window keeps repainting (user input waits), and a
// worker thread may call them too. TLS 1.2 or newer with the system's certificate validation.
#include <QByteArray>
#include <QString>
#include <functional>

namespace net {

// Time-outs in milliseconds: the request fails when nothing moves for that long (connecting,
// waiting for the answer or between pieces of the body).
constexpr int kHttpGetStreamTimeoutMs = 10000;
// For the routines without a time-out of their own; a stalled server must not hold the caller forever.
constexpr int kHttpStallTimeoutMs = 60000;
// The pause after a completed HttpsGetWait, so the web application can finish its work.
constexpr int kHttpsGetWaitPauseMs = 2000;

// Shows an error message to the user. The handler runs on the interface thread; a message made on
// another thread is queued to it. An empty handler restores the default (qWarning).
using ErrorHandler = std::function<void(const QString&)>;
void setErrorHandler(ErrorHandler handler);
void prikaziGresku(const QString& text);

// GET with redirects followed (never from https to http). True only for status 200, with the body
// in `out`; otherwise `out` is empty. Shows no message.
bool HttpGetStream(const QString& url, QByteArray& out, int timeoutMs = kHttpGetStreamTimeoutMs);

// Creates (or overwrites) `fileName` and writes the body into it piece by piece as it arrives.
// Redirects are not followed. True when the server sent the file (status 2xx); otherwise shows
// the error and returns false, leaving the file behind (possibly empty).
bool HttpGetFile(const QString& url, const QString& fileName, int timeoutMs = kHttpStallTimeoutMs);

// GET of the body as text with redirects followed (never from https to http); after a completed
// request waits `pauseMs` before returning. On an error shows it and leaves `out` empty.
// True when the server answered 2xx.
bool HttpsGetWait(const QString& url, QString& out, int pauseMs = kHttpsGetWaitPauseMs,
                  int timeoutMs = kHttpStallTimeoutMs);
// The same, but an error is put into `error` instead of being shown (the caller shows it).
bool HttpsGetWait(const QString& url, QString& out, QString& error, int pauseMs = kHttpsGetWaitPauseMs,
                  int timeoutMs = kHttpStallTimeoutMs);

}  // namespace net
