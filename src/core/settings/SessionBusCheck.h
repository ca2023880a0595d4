#pragma once

#include <QObject>
#include <QString>
#include <functional>

// Checks, without blocking, that the session bus answers at all before Qt D-Bus is asked to
// connect to it: Qt's connect waits without end on a socket that accepts but never answers
// (a stopped or stuck bus daemon). Knocks at the bus socket with the opening of a D-Bus
// handshake and waits at most `timeoutMs` for a reply line.
// `done` gets an empty string when the bus answered or its address is of a kind this check
// cannot reach itself (Qt then decides), otherwise why there is no usable bus. It is called
// once, later, and not at all when `context` goes first.
void CheckSessionBusAnswers(QObject* context, int timeoutMs,
                            const std::function<void(const QString& failure)>& done);
