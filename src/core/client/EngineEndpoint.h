#pragma once

#include "core/session/ServerEndpoint.h"

class TFtpClientEx;

// Sets the engine up to reach and log in to `endpoint`: server, login, TLS, passive mode,
// listing option and the way there (direct, FTP proxy or SOCKS). Only the worker that owns
// the engine calls it, on its own thread, and only while the engine is not connected (the
// way there cannot change on an open connection).
void ApplyEndpoint(TFtpClientEx& engine, const TServerEndpoint& endpoint);

// Whether the engine, as set up, logs in to `endpoint` the same way (server, login, TLS and
// the way there): a connected engine that does may serve it without a new login.
bool EngineServes(const TFtpClientEx& engine, const TServerEndpoint& endpoint);
