// Uploads with many writes in flight: the bytes arrive whole and in place whatever the pieces,
// and a refusal, a failing source or an abort ends the upload as a failure with the channel
// handed back in step (libssh then goes on working on the same session).
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cstring>

#include "SftpHarness.h"
#include "core/sftp/SftpWriter.h"
#include "support/SmallFilesystem.h"

#include <fcntl.h>

#include <libssh/libssh.h>
#include <libssh/sftp.h>

using sftptest::RandomBytes;
using sftptest::Server;
using testsupport::ReadFile;
using testsupport::SmallFilesystem;
using testsupport::SshdServer;
using testsupport::WriteFile;

namespace {

// An SFTP session on libssh alone, so the writer is seen without the session around it.
struct TRawSftp {
  ssh_session ssh = nullptr;
  sftp_session sftp = nullptr;

  TRawSftp() {
    SshdServer& server = Server();
    ssh = ssh_new();
    const int port = server.Port();
    const QByteArray user = SshdServer::KeyUser().toUtf8();
    const QByteArray folder = QFile::encodeName(server.ClientSshFolder());
    const QByteArray key = QFile::encodeName(server.ClientKeyPath());
    const int process = 0;
    ssh_options_set(ssh, SSH_OPTIONS_HOST, "127.0.0.1");
    ssh_options_set(ssh, SSH_OPTIONS_PORT, &port);
    ssh_options_set(ssh, SSH_OPTIONS_USER, user.constData());
    ssh_options_set(ssh, SSH_OPTIONS_SSH_DIR, folder.constData());
    ssh_options_set(ssh, SSH_OPTIONS_IDENTITY, key.constData());
    ssh_options_set(ssh, SSH_OPTIONS_PROCESS_CONFIG, &process);
    if (ssh_connect(ssh) != SSH_OK) {
      ADD_FAILURE() << "connect: " << ssh_get_error(ssh);
      return;
    }
    if (ssh_userauth_publickey_auto(ssh, nullptr, nullptr) != SSH_AUTH_SUCCESS) {
      ADD_FAILURE() << "login: " << ssh_get_error(ssh);
      return;
    }
    sftp = sftp_new(ssh);
    if (sftp == nullptr || sftp_init(sftp) != SSH_OK) {
      ADD_FAILURE() << "sftp: " << ssh_get_error(ssh);
      if (sftp) sftp_free(sftp);
      sftp = nullptr;
    }
  }
  ~TRawSftp() {
    if (sftp) sftp_free(sftp);
    ssh_disconnect(ssh);
    ssh_free(ssh);
  }
  TRawSftp(const TRawSftp&) = delete;
  TRawSftp& operator=(const TRawSftp&) = delete;

  sftp_file Open(const QString& path, int flags = O_WRONLY | O_CREAT | O_TRUNC) {
    return sftp_open(sftp, QFile::encodeName(path).constData(), flags, 0644);
  }
  // libssh still speaks with the server: the channel holds no answer it did not ask for.
  qint64 Size(const QString& path) {
    sftp_attributes attributes = sftp_stat(sftp, QFile::encodeName(path).constData());
    if (attributes == nullptr) return -1;
    const auto size = qint64(attributes->size);
    sftp_attributes_free(attributes);
    return size;
  }
};

struct TWriterHarness {
  std::atomic<bool> abort{false};
  TSftpWatchdog::TState watch;
  QString folder;
  explicit TWriterHarness(const QString& name) {
    folder = QDir(QFileInfo(Server().RootPath()).canonicalFilePath()).filePath(name);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
  }
  QString Path(const QString& name) const { return folder + QLatin1Char('/') + name; }
};

TSftpWriter::TSettings Small(uint32_t chunk, int inFlight) {
  TSftpWriter::TSettings settings;
  settings.Chunk = chunk;
  settings.InFlight = inFlight;
  settings.TimeoutMs = 20000;
  return settings;
}

}  // namespace

// Pieces smaller, equal and larger than a request, one request in flight or many: the file is
// the bytes in their order, and libssh goes on afterwards on the same session.
TEST(SftpWriter, BytesInAnyPiecesArriveInOrderAndTheChannelStaysInStep) {
  TWriterHarness h(QStringLiteral("writer"));
  TRawSftp raw;
  ASSERT_NE(raw.sftp, nullptr);
  const QByteArray content = RandomBytes(3 * 1024 * 1024 + 1234);
  struct Case {
    uint32_t chunk;
    int inFlight;
    qsizetype piece;
  };
  const Case cases[] = {
      {32 * 1024, 64, 1000}, {32 * 1024, 1, 32 * 1024},     {4096, 3, 100 * 1024 + 1},
      {255 * 1024, 64, 7},   {255 * 1024, 16, 1024 * 1024},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.chunk << " x " << c.inFlight << ", pieces " << c.piece);
    const QString path = h.Path(QStringLiteral("push.bin"));
    sftp_file file = raw.Open(path);
    ASSERT_NE(file, nullptr);
    TSftpWriter writer(file, 0, h.abort, h.watch, Small(c.chunk, c.inFlight));
    for (qsizetype at = 0; at < content.size(); at += c.piece)
      ASSERT_TRUE(writer.Write(content.constData() + at, qMin(c.piece, content.size() - at)));
    EXPECT_EQ(writer.Finish(), TSftpWriter::TEnd::Done) << writer.Error().toStdString();
    EXPECT_TRUE(writer.Clean());
    EXPECT_EQ(writer.Confirmed(), content.size());
    EXPECT_EQ(sftp_close(file), SSH_OK);
    EXPECT_TRUE(ReadFile(path) == content);
    EXPECT_EQ(raw.Size(path), content.size());
  }

  // Pulled from a source that gives less than asked, from an offset into an existing file.
  const QString path = h.Path(QStringLiteral("pull.bin"));
  ASSERT_TRUE(WriteFile(path, content.left(5000)));
  sftp_file file = raw.Open(path, O_WRONLY);
  ASSERT_NE(file, nullptr);
  TSftpWriter writer(file, 5000, h.abort, h.watch, Small(32 * 1024, 8));
  qint64 expectedOffset = 5000;
  int blocks = 0;
  const auto end = writer.Run(
      [&](qint64 offset, char* data, qint64 capacity, QString*) -> qint64 {
        EXPECT_EQ(offset, expectedOffset);
        const qint64 take =
            std::min<qint64>({capacity, 777 + offset % 5000, content.size() - offset});
        std::memcpy(data, content.constData() + offset, size_t(take));
        expectedOffset += take;
        return take;
      },
      [&] { ++blocks; });
  EXPECT_EQ(end, TSftpWriter::TEnd::Done) << writer.Error().toStdString();
  EXPECT_GT(blocks, 100);
  EXPECT_EQ(writer.Position(), content.size());
  EXPECT_EQ(sftp_close(file), SSH_OK);
  EXPECT_TRUE(ReadFile(path) == content);
  EXPECT_EQ(raw.Size(path), content.size());
}

// A file system that fills up mid-file: the server refuses a write, the writer says which and
// why, reads every answer still due, and the session is usable at once.
TEST(SftpWriter, ARefusalMidFileStopsTheWriterWithTheChannelInStep) {
  TWriterHarness h(QStringLiteral("writer-full"));
  SmallFilesystem small;
  QString error;
  ASSERT_TRUE(small.Mount(h.Path(QStringLiteral("small")), 512 * 1024, &error))
      << error.toStdString();
  TRawSftp raw;
  ASSERT_NE(raw.sftp, nullptr);
  const QByteArray content = RandomBytes(4 * 1024 * 1024);
  const QString path = h.Path(QStringLiteral("small/big.bin"));
  sftp_file file = raw.Open(path);
  ASSERT_NE(file, nullptr);
  TSftpWriter writer(file, 0, h.abort, h.watch, Small(32 * 1024, 64));
  bool refused = false;
  for (qsizetype at = 0; at < content.size() && !refused; at += 100 * 1024)
    refused =
        !writer.Write(content.constData() + at, qMin<qsizetype>(100 * 1024, content.size() - at));
  const auto end = refused ? writer.End() : writer.Finish();
  EXPECT_EQ(end, TSftpWriter::TEnd::Refused);
  EXPECT_EQ(writer.StatusCode(), quint32(SSH_FX_FAILURE));
  EXPECT_GE(writer.RefusedAt(), 0);
  EXPECT_LE(writer.RefusedAt(), 512 * 1024);
  EXPECT_LE(writer.Confirmed(), 512 * 1024);
  EXPECT_TRUE(writer.Clean());
  // Refused once, refused for good: nothing more is taken.
  EXPECT_FALSE(writer.Write(content.constData(), 10));
  EXPECT_EQ(writer.Finish(), TSftpWriter::TEnd::Refused);
  sftp_close(file);
  EXPECT_LT(raw.Size(path), content.size());
  EXPECT_GE(raw.Size(h.folder), 0);
}

TEST(SftpWriter, AFailingSourceAndAnAbortEndTheWriterAndLeaveTheChannelInStep) {
  TWriterHarness h(QStringLiteral("writer-stop"));
  TRawSftp raw;
  ASSERT_NE(raw.sftp, nullptr);
  const QByteArray content = RandomBytes(2 * 1024 * 1024);
  for (const bool abort : {false, true}) {
    SCOPED_TRACE(abort ? "abort" : "source");
    h.abort = false;
    const QString path = h.Path(QStringLiteral("stop.bin"));
    sftp_file file = raw.Open(path);
    ASSERT_NE(file, nullptr);
    TSftpWriter writer(file, 0, h.abort, h.watch, Small(32 * 1024, 64));
    const auto end =
        writer.Run([&](qint64 offset, char* data, qint64 capacity, QString* error) -> qint64 {
          if (offset >= 1024 * 1024) {
            if (abort) {
              h.abort = true;
            } else {
              *error = QStringLiteral("Input/output error");
              return -1;
            }
          }
          const qint64 take = qMin<qint64>(capacity, content.size() - offset);
          std::memcpy(data, content.constData() + offset, size_t(take));
          return take;
        });
    EXPECT_EQ(end, abort ? TSftpWriter::TEnd::Aborted : TSftpWriter::TEnd::SourceFailed);
    if (!abort) {
      EXPECT_EQ(writer.Error(), QLatin1String("Input/output error"));
    }
    EXPECT_TRUE(writer.Clean());
    EXPECT_EQ(sftp_close(file), SSH_OK);
    // What was confirmed is on the server, nothing past the stop.
    const qint64 size = raw.Size(path);
    EXPECT_EQ(size, writer.Confirmed());
    EXPECT_LE(size, 1024 * 1024 + 32 * 1024);
    EXPECT_TRUE(ReadFile(path) == content.left(size));
  }
}
