/*
 * Builds lines from the relayed bytes and flushes the relay at each line feed. Only a line ended
 * by a line feed can become the final line, and the first match is kept.
 */
#include "serial_monitor.h"

namespace fv1sim {

void SerialMonitor::Receive(uint8_t byte) {
    const char c = static_cast<char>(byte);
    if (c == '\r') return;
    relay_.put(c);
    if (c != '\n') {
        line_ += c;
        return;
    }
    relay_.flush();
    if (!final_line_ && (line_.starts_with("done:") || line_.starts_with("error:"))) {
        final_line_ = line_;
    }
    line_.clear();
}

void SerialMonitor::Close() {
    if (!line_.empty()) relay_.put('\n');
    line_.clear();
    relay_.flush();
}

}  // namespace fv1sim
