#pragma once

#include <QString>
#include <QStringList>

class QWidget;
class TThreadedFTPClient;

// How a window answers what its background clients ask while they log in: certificates and
// SSH host keys nobody trusts yet, and an SSH login's own questions (password,
// keyboard-interactive prompts, a key's passphrase), each window-modal over the window.
//
// A key or certificate the user trusts once is trusted by that client for the rest of its
// life (its reconnects, and the connections copied from it: the editor's, the Synchronize
// dialog's, the time reader's) and by the transfer queue for the rest of the run, so a
// transfer started from that window does not fail on it. It is never stored.
namespace ClientQuestions {

void AnswerInWindow(TThreadedFTPClient& client, QWidget* window);

// The fingerprints the user trusted once in this run, for the queue's carriers.
QStringList TrustedOnceThisRun();
void RememberTrustedOnce(const QString& fingerprint);

}  // namespace ClientQuestions
