/*
 * Builds the panel shown when the listed folder has vanished: a selectable message and a button
 * that emits GoTo with the nearest folder above it that still exists. ShowFor must run before the
 * button is used, since it works out that folder into m_parent and puts it on the button.
 */
#include "ui/local/LocalFolderGonePanel.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TLocalFolderGonePanel::TLocalFolderGonePanel(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("FolderGonePanel"));
  setFrameShape(QFrame::StyledPanel);
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
  m_message = new QLabel(this);
  m_message->setObjectName(QStringLiteral("FolderGoneMessage"));
  m_message->setWordWrap(true);
  m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_go = new QPushButton(this);
  m_go->setObjectName(QStringLiteral("GoToParentButton"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_message);
  layout->addWidget(m_go, 0, Qt::AlignLeft);
  layout->addStretch(1);
  // The lambda reads m_parent at click time, so a later ShowFor changes where the button goes.
  connect(m_go, &QPushButton::clicked, this, [this] { Q_EMIT GoTo(m_parent); });
}

QString TLocalFolderGonePanel::NearestExistingParent(const QString& path) {
  QString at = QDir::cleanPath(path);
  // Climbs one level per pass; the 4096 cap bounds the climb even if path() stops getting shorter.
  for (int i = 0; i < 4096 && at != QLatin1String("/"); ++i) {
    at = QFileInfo(at).path();
    if (QFileInfo(at).isDir()) return at;
  }
  return QStringLiteral("/");
}

void TLocalFolderGonePanel::ShowFor(const QString& path) {
  m_parent = NearestExistingParent(path);
  m_message->setText(tr("The folder %1 no longer exists. It was moved or deleted "
                        "outside this window; nothing is written into it.")
                         .arg(QDir::toNativeSeparators(path)));
  QString shown = QDir::toNativeSeparators(m_parent);
  // Doubling each '&' keeps one in a folder name from being read as a shortcut marker in the
  // button text.
  m_go->setText(tr("&Go to %1").arg(shown.replace(QLatin1Char('&'), QLatin1String("&&"))));
}
