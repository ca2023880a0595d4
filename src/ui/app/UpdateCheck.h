#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QWidget;
class TGlobalOptions;

// Asks the maker's server once for the latest version and, when it is newer than this
// program, offers to open the home page. Runs on the caller's event loop; a failure of any
// kind (no connection, an error status, a reply that is not a version or is too long) ends
// the check without a word. The request goes through the desktop's proxy settings.
class TUpdateCheck : public QObject {
  Q_OBJECT

 public:
  // More than this is not a version document; the request is cut off.
  static constexpr qint64 kMaxReplyBytes = 4096;
  static constexpr int kTimeoutMs = 30000;

  explicit TUpdateCheck(QWidget* owner);
  ~TUpdateCheck() override;

  // Sends the request; later calls do nothing. An invalid or non-HTTP address ends the check.
  void Start(const QUrl& versionDocument);
  bool Started() const { return m_started; }
  bool Done() const { return m_done; }

  QString OwnVersion;  // the program's version unless a test sets another
  QUrl HomePage;
  // A newer version was found: by default the message box, and the home page on OK.
  std::function<void(const QString& latest)> OnNewVersion;
  // Opens the home page; by default the desktop's handler.
  std::function<void(const QUrl& url)> OnOpenHomePage;
  // The check has ended, whatever its outcome.
  std::function<void()> OnDone;

  // False in builds made without the check (-DVORNALO_UPDATE_CHECK=OFF, for distributions):
  // nothing ever asks, and the options do not offer it.
  static bool BuiltIn();
  // The address asked: $VORNALO_UPDATE_URL, else the options' "UpdateURL", else the built-in.
  static QUrl VersionDocumentUrl(const TGlobalOptions& options);
  static QUrl DefaultVersionDocument();
  static QString NewVersionMessage(const QString& own, const QString& latest);

 private:
  void ReadyRead();
  void Finished();
  void AskToVisit(const QString& latest);
  void End();

  QWidget* m_owner;
  QNetworkAccessManager* m_manager = nullptr;
  QPointer<QNetworkReply> m_reply;
  QByteArray m_body;
  bool m_tooLong = false;
  bool m_started = false;
  bool m_done = false;
};

// The latest version named by a reply body: the body up to its first zero byte, then what
// follows the first blank (the whole text when there is none), without leading and trailing
// blanks and control characters. Empty when that is not a version number.
QString LatestVersionOf(const QByteArray& body);
// Dot-separated decimal numbers ("5", "2.0.13.1"); no sign, no blanks, at most 16 parts.
bool IsVersionText(const QString& text);
// Compares part by part as numbers, a missing part counting as 0 ("1.10" > "1.9",
// "2.0" == "2.0.0.0"). Both must be version texts.
int CompareVersions(const QString& a, const QString& b);
// Whether `latest` is worth telling: a version newer than `own`; any version when `own` is
// unknown (empty).
bool IsNewerVersion(const QString& latest, const QString& own);
