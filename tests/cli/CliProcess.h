#pragma once

#include <QProcess>
#include <QStringList>
#include <optional>

#include "support/TestPaths.h"

// Runs vornalo-ftp with a private settings folder, no retry delay and one login attempt.
struct Result {
  int exitCode = -1;
  QString out;
  QString err;
  QByteArray outBytes;  // standard output as it came, for binary output
};

// `configHome` empty: a fresh settings folder; `extra` adds or replaces variables.
// `input`, when given, is standard input (then closed).
inline Result RunCli(const QStringList& arguments, const QString& password, int timeoutMs = 60000,
                     const QString& configHome = QString(),
                     const QProcessEnvironment& extra = QProcessEnvironment(),
                     const std::optional<QByteArray>& input = std::nullopt) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VORNALO_PASSWORD", password);
  auto config = testsupport::MakeTempDir("cli-config");
  env.insert("VORNALO_CONFIG_HOME", configHome.isEmpty() ? config->path() : configHome);
  // Colour is each test's own choice, whatever the session running the tests prefers.
  env.remove("NO_COLOR");
  for (const QString& name : extra.keys()) env.insert(name, extra.value(name));
  process.setProcessEnvironment(env);
  process.start(VORNALO_FTP_EXE, QStringList{"--delay", "0", "--retries", "1"} + arguments);
  if (input) {
    process.waitForStarted(10000);
    process.write(*input);
    process.closeWriteChannel();
  }
  Result result;
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    process.waitForFinished();
    result.err = "timed out";
    return result;
  }
  result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  result.outBytes = process.readAllStandardOutput();
  result.out = QString::fromUtf8(result.outBytes);
  result.err = QString::fromUtf8(process.readAllStandardError());
  return result;
}
