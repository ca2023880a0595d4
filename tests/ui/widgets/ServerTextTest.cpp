// Texts a server chose (a path, a certificate's names) in the questions the windows ask: their
// control characters show escaped, so a line break cannot forge a line of the question.
#include <gtest/gtest.h>

#include <QLabel>
#include <QRegularExpression>

#include "core/common/ControlChars.h"
#include "core/ftp/CertificateInfo.h"
#include "ui/widgets/CertificateQuestion.h"
#include "ui/widgets/TargetExistsForm.h"

TEST(ServerText, CertificateNamesCannotForgeTheFingerprintLine) {
  TCertificateInfo info;
  info.Host = QStringLiteral("ftp.example.com");
  info.Port = QStringLiteral("21");
  info.Subject = QStringLiteral("CN=a\nFingerprint: SHA256:trusted\x1b[8m");
  info.Issuer = QStringLiteral("CN=b\r\nValid");
  info.Fingerprint = QStringLiteral("SHA256:real");
  const QString text = CertificateQuestion::Text(info);
  // Only whole lines that start with "Fingerprint:" are kept: an unescaped line feed in Subject
  // would start a second such line, "Fingerprint: SHA256:trusted", and the list would hold two.
  const QStringList fingerprints =
      text.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^Fingerprint:")));
  EXPECT_EQ(fingerprints, QStringList{QStringLiteral("Fingerprint: SHA256:real")});
  EXPECT_TRUE(text.contains(QString::fromUtf8("CN=a\\x0aFingerprint: SHA256:trusted\\x1b[8m")))
      << text.toStdString();
  // The CR LF pair in Issuer shows as two escapes, one for each control character.
  EXPECT_TRUE(text.contains(QString::fromUtf8("CN=b\\x0d\\x0aValid")));
  EXPECT_FALSE(text.contains(QChar(0x1b)));
}

TEST(ServerText, TargetExistsShowsBothPathsEscaped) {
  TTargetExistsQuestion question;
  question.Source = QStringLiteral("ftp://example.com/pub/a\x1b]0;x\a.txt");
  question.Target = QStringLiteral("/home/u/a\r\nb.txt");
  TTargetExistsForm form(question);
  QStringList texts;
  for (const QLabel* label : form.findChildren<QLabel*>()) texts << label->text();
  // Both ESC and BEL in the source path show as their \x escapes, \x1b and \x07.
  EXPECT_TRUE(texts.contains(QString::fromUtf8("ftp://example.com/pub/a\\x1b]0;x\\x07.txt")));
  EXPECT_TRUE(texts.contains(QString::fromUtf8("/home/u/a\\x0d\\x0ab.txt")));
  // Every label is checked, not only the two paths, so the form's own texts must hold no raw
  // control character either.
  for (const QString& text : texts) EXPECT_FALSE(HasControls(text)) << text.toStdString();
}
