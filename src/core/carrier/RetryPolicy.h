#pragma once

#include <QString>
#include <vector>

// When the queue tries a failed item again. Failures that may pass (a time-out, a reset or
// cut connection, a refused connection, a server that is busy or cannot open the data
// connection) are retried after a growing pause; a refusal (5xx, a rejected login, a local
// file error, a decision about the target) would fail the same way again and is final.
class TRetryPolicy {
 public:
  // Pauses before the first, second, ... retry, in milliseconds; the last one repeats.
  std::vector<int> PausesMs = {2000, 5000, 15000, 30000, 60000};

  // The pause before retry `retry` (1 for the first); 0 when no pause is set.
  int PauseBefore(int retry) const;

  // Whether a failure reported as `error` may pass when tried again. `error` is the text the
  // engine or the session gave the failed step (its reply, or the engine's own text for a
  // socket or local failure), before the item's path is put in front of it.
  static bool MayPass(const QString& error);
};
