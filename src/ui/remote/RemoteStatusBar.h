#pragma once

#include <QStatusBar>
#include <array>

class QLabel;
class TSecurityIndicator;

// The client's status line: an image (idle or working) and the text, nothing while empty.
class TStatusPanel : public QWidget {
  Q_OBJECT

 public:
  explicit TStatusPanel(QWidget* parent = nullptr);
  void SetText(const QString& text);
  QString Text() const { return m_text; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString m_text;
};

// The window status bar of a remote explorer: five right-aligned panels for the progress of a
// transfer (size, position, rate, time left, part done; they keep their last values when the
// transfer ends), the client's status panel and, at the right end, the lock that tells whether
// the connection is encrypted.
class TRemoteStatusBar : public QStatusBar {
  Q_OBJECT

 public:
  explicit TRemoteStatusBar(QWidget* parent = nullptr);

  static constexpr int kTextPanels = 5;
  QLabel* Panel(int index) const { return m_panels[size_t(index)]; }
  TStatusPanel* StatusPanel() const { return m_statusPanel; }
  TSecurityIndicator* SecurityIndicator() const { return m_security; }
  // `fileSize` -1 when unknown; `position` counts from the start of the file, `transfered`
  // only the bytes of this transfer, over `elapsed` seconds.
  void ShowTransferStatus(qint64 fileSize, qint64 position, qint64 transfered, double elapsed);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void FitPanels();

  std::array<QLabel*, kTextPanels> m_panels{};
  TStatusPanel* m_statusPanel;
  TSecurityIndicator* m_security;
};
