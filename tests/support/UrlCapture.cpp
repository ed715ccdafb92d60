/*
 * While it lives, routes the http and https links the program opens through QDesktopServices to
 * open, which appends each one to opened.
 */
#include "UrlCapture.h"

#include <QDesktopServices>

cUrlCapture::cUrlCapture() {
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
}

cUrlCapture::~cUrlCapture() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

void cUrlCapture::open(const QUrl& url) {
    opened.append(url);
}
