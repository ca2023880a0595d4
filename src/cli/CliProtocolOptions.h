#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "cli/CliArguments.h"
#include "cli/CliBatch.h"

// Which options fit the protocols a run speaks: the address's, and that of every copy
// destination on the command line or in the batch lines. Checked once a --site is read, before
// anything connects.
namespace CliProtocolOptions {

// False with `error` set (a usage error) for an option that would make an SFTP run do other
// than asked: a text transfer type, quote, a proxy the SSH connection cannot use, --no-tls,
// and a certificate or host-key fingerprint for a protocol the run does not speak. Options an
// SFTP run can do without (--active, --verify) are named in `warnings` instead.
bool Check(const TCliArguments& arguments, const QList<TCliBatchLine>& lines, QString* error,
           QStringList* warnings);

// Every fingerprint the run trusts: certificates' (hex) and host keys' (base64) cannot be
// mistaken for each other, so one list serves both.
QStringList TrustedFingerprints(const TCliArguments& arguments);

}  // namespace CliProtocolOptions
