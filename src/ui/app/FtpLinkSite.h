#pragma once

#include <QString>
#include <memory>

class TSiteProperties;

// The Quick Connect record for an ftp://, ftpes://, ftps:// or sftp:// address given to the
// program (its command line, a browser's link, a later start): protocol, user, host, port,
// encryption and folder from the address; an FTP address without a user is an anonymous login
// with `email`; a password is never taken from the address (the window asks for it). Null
// with `error` set for anything else.
std::unique_ptr<TSiteProperties> SiteForFtpLink(const QString& address, const QString& email,
                                                QString* error);
