/*
 * Checks over HTTP or HTTPS whether a newer version is published and offers to open the home page.
 * Start validates the address and sends one GET, and ReadyRead gathers the reply up to a size
 * limit. Finished takes the version from the body and compares it with OwnVersion through the free
 * helpers. When it is newer, Finished hands it to OnNewVersion or asks with a message box. End
 * marks the check done and fires OnDone, on every path except when the owner is destroyed during
 * the question.
 */
#include "ui/app/UpdateCheck.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QWidget>

#include "core/settings/GlobalOptions.h"
#include "ui/app/AppInfo.h"

namespace {

// The desktop's proxy settings (http_proxy, https_proxy and no_proxy, or what the desktop
// configures), for this one request: set for the whole program they would reach the FTP
// connections too. The options' FTP proxy cannot carry HTTP.
class TSystemProxies : public QNetworkProxyFactory {
 public:
  QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
    // Each request asks the system for its proxies at the moment it is made.
    return systemProxyForQuery(query);
  }
};

bool IsBlankOrControl(QChar c) {
  // Every code point from NUL through space, plus DEL, counts as blank, so tabs, CR and LF are
  // stripped too.
  return c.unicode() <= 0x20 || c.unicode() == 0x7f;
}

QString TrimBlanksAndControls(const QString& text) {
  qsizetype first = 0;
  qsizetype last = text.size();
  while (first < last && IsBlankOrControl(text.at(first))) ++first;
  while (last > first && IsBlankOrControl(text.at(last - 1))) --last;
  // For example, "\t2.1.3\r\n" becomes "2.1.3", and an all-blank text becomes empty.
  return text.mid(first, last - first);
}

// A decimal number without its leading zeros ("007" -> "7", "0" -> "").
QStringView Significant(QStringView digits) {
  qsizetype i = 0;
  while (i < digits.size() && digits.at(i) == QLatin1Char('0')) ++i;
  return digits.mid(i);
}

// Compares two decimal numbers of any length without converting them.
int CompareNumbers(QStringView a, QStringView b) {
  a = Significant(a);
  b = Significant(b);
  // With leading zeros gone, the longer number is the larger: "10" against "9" gives 1 without
  // comparing characters.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  // Digit strings of equal length compare by character exactly as by value: "12" against "19" is
  // negative.
  return a.compare(b);
}

}  // namespace

QString LatestVersionOf(const QByteArray& body) {
  const qsizetype zero = body.indexOf('\0');
  // The body is cut at its first NUL and read as Latin-1, so every byte maps to one character.
  const QString text = QString::fromLatin1(zero < 0 ? body : body.left(zero));
  const qsizetype blank = text.indexOf(QLatin1Char(' '));
  // The version is what follows the first space, trimmed: "name 2.1.3\r\n" gives "2.1.3", and a
  // body without a space is taken whole. Text that is not a version yields an empty string.
  const QString latest = TrimBlanksAndControls(blank < 0 ? text : text.mid(blank + 1));
  return IsVersionText(latest) ? latest : QString();
}

bool IsVersionText(const QString& text) {
  if (text.isEmpty()) return false;
  const QList<QStringView> parts = QStringView(text).split(QLatin1Char('.'));
  // More than 16 parts is refused. Each part must be a non-empty run of ASCII digits, so "2..1",
  // "2.1a" and ".2" all fail.
  if (parts.size() > 16) return false;
  for (QStringView part : parts) {
    if (part.isEmpty()) return false;
    for (QChar c : part) {
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    }
  }
  return true;
}

int CompareVersions(const QString& a, const QString& b) {
  const QList<QStringView> left = QStringView(a).split(QLatin1Char('.'));
  const QList<QStringView> right = QStringView(b).split(QLatin1Char('.'));
  for (qsizetype i = 0; i < qMax(left.size(), right.size()); ++i) {
    // A missing part compares as an empty number, which equals zero. So "1.0" equals "1", and
    // "1.0.1" is newer than "1".
    const QStringView l = i < left.size() ? left.at(i) : QStringView();
    const QStringView r = i < right.size() ? right.at(i) : QStringView();
    if (const int order = CompareNumbers(l, r); order != 0) return order < 0 ? -1 : 1;
  }
  return 0;
}

bool IsNewerVersion(const QString& latest, const QString& own) {
  if (!IsVersionText(latest)) return false;
  // An unreadable own version makes any valid published version count as newer.
  if (!IsVersionText(own)) return true;
  return CompareVersions(latest, own) > 0;
}

bool TUpdateCheck::BuiltIn() {
#ifdef VORNALO_NO_UPDATE_CHECK
  return false;
#else
  return true;
#endif
}

TUpdateCheck::TUpdateCheck(QWidget* owner)
    : QObject(owner), OwnVersion(AppInfo::VersionText()), m_owner(owner) {}

TUpdateCheck::~TUpdateCheck() {
  if (m_reply) m_reply->abort();
}

QUrl TUpdateCheck::DefaultVersionDocument() {
  return QUrl(QStringLiteral("https://vornalo.example.org/explorer/version.txt"));
}

QUrl TUpdateCheck::VersionDocumentUrl(const TGlobalOptions& options) {
  const QString fromEnvironment = qEnvironmentVariable("VORNALO_UPDATE_URL").trimmed();
  // The environment variable wins over the options, and both win over the default. StrictMode
  // leaves malformed text invalid, and Start then ends the check without a request.
  if (!fromEnvironment.isEmpty()) return QUrl(fromEnvironment, QUrl::StrictMode);
  const QString fromOptions = options.UpdateURL.trimmed();
  if (!fromOptions.isEmpty()) return QUrl(fromOptions, QUrl::StrictMode);
  return DefaultVersionDocument();
}

QString TUpdateCheck::NewVersionMessage(const QString& own, const QString& latest) {
  return tr("New version of Vornalo Explorer 2000 is available!\n\n"
            "Current version is %1\nNew version is %2\n\n"
            "Do you want to visit web site for downloading?")
      .arg(own, latest);
}

void TUpdateCheck::Start(const QUrl& versionDocument) {
  // A second Start does nothing, even after the first check has ended.
  if (m_started) return;
  m_started = true;
  const QString scheme = versionDocument.scheme().toLower();
  // Anything but an http or https address with a host ends the check at once, so OnDone still
  // fires.
  if (!versionDocument.isValid() || versionDocument.host().isEmpty() ||
      (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
    End();
    return;
  }
  m_manager = new QNetworkAccessManager(this);
  // The manager takes ownership of the factory.
  m_manager->setProxyFactory(new TSystemProxies);
  QNetworkRequest request(versionDocument);
  request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Mozilla/3.0 (compatible)"));
  request.setRawHeader("Accept", "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*");
  // A transfer that stalls longer than kTimeoutMs is aborted and reaches Finished as an error.
  request.setTransferTimeout(kTimeoutMs);
  m_reply = m_manager->get(request);
  connect(m_reply, &QNetworkReply::readyRead, this, &TUpdateCheck::ReadyRead);
  connect(m_reply, &QNetworkReply::finished, this, &TUpdateCheck::Finished);
}

void TUpdateCheck::ReadyRead() {
  if (!m_reply || m_tooLong) return;
  // Reading at most one byte past the limit is enough to tell an oversized reply from one exactly
  // at the limit, without buffering the rest.
  m_body += m_reply->read(kMaxReplyBytes + 1 - m_body.size());
  if (m_body.size() > kMaxReplyBytes) {
    m_tooLong = true;
    m_body.clear();
    // The abort leads to Finished with an error, where m_tooLong keeps the body from being used.
    m_reply->abort();
  }
}

void TUpdateCheck::Finished() {
  if (!m_reply) return;
  QNetworkReply* reply = m_reply;
  // Clearing m_reply first makes a repeated finished signal return above, and stops the destructor
  // from aborting a reply that is done. deleteLater keeps the reply readable for the rest of this
  // function.
  m_reply = nullptr;
  reply->deleteLater();
  // The status is 0 when the reply carries no HTTP status, so only a real 200 counts as an answer.
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (!m_tooLong && reply->error() == QNetworkReply::NoError && status == 200) {
    ReadyRead();  // what arrived with the end
  }
  const bool answered = !m_tooLong && reply->error() == QNetworkReply::NoError && status == 200;
  const QString latest = answered ? LatestVersionOf(m_body) : QString();
  m_body.clear();
  if (IsNewerVersion(latest, OwnVersion)) {
    // OnNewVersion or the message box may run an event loop. During it the owner, and with it this
    // child object, can be destroyed; the guard then returns without touching members.
    const QPointer<TUpdateCheck> self(this);
    if (OnNewVersion) {
      OnNewVersion(latest);
    } else {
      AskToVisit(latest);
    }
    if (!self) return;  // the owner went while the question was up
  }
  End();
}

void TUpdateCheck::AskToVisit(const QString& latest) {
  // On the heap: the owner may go while the box waits, and takes the box with it.
  const QPointer<QMessageBox> box = new QMessageBox(
      QMessageBox::Information, AppInfo::ApplicationTitle(), NewVersionMessage(OwnVersion, latest),
      QMessageBox::Ok | QMessageBox::Cancel, m_owner);
  box->setObjectName(QStringLiteral("UpdateMessageBox"));
  box->setTextFormat(Qt::PlainText);
  const int answer = box->exec();
  // A null pointer after exec means the owner took the box with it, and this object too, so
  // nothing more may be done.
  if (!box) return;
  delete box;
  // Only Ok goes on. The home page goes to OnOpenHomePage when that is set, otherwise to the
  // desktop's URL handler.
  if (answer != QMessageBox::Ok) return;
  if (OnOpenHomePage) {
    OnOpenHomePage(HomePage);
  } else {
    QDesktopServices::openUrl(HomePage);
  }
}

void TUpdateCheck::End() {
  // m_done stays set, and together with m_started it keeps the check from ever running again.
  m_done = true;
  if (OnDone) OnDone();
}
