#include "platform/host/linux_backend.h"

#include "platform/host/curl_multi.h"
#include "platform/host/file_transfers.h"
#include "platform/host/http_transport.h"
#include "platform/host/socket_transport.h"

namespace platform::host {

// One record per kind of transfer; the HTTP requests and the file transfers share the curl multi
// handle, which is declared before them so that it outlives both.
struct LinuxBackend::Impl {
    SocketTransport socket;
    CurlMulti curl;
    HttpTransport http{curl};
    FileTransfers files{curl};
};

LinuxBackend::LinuxBackend() : impl_(std::make_unique<Impl>()) {}
LinuxBackend::~LinuxBackend() = default;

void LinuxBackend::senddata(const std::string& text, int mode) { impl_->socket.send(text, mode); }

void LinuxBackend::doTick(double) {
    impl_->socket.poll();
    impl_->curl.poll();
}

void LinuxBackend::connectAsync(const std::string& ip, int port) {
    impl_->socket.connect(ip, port);
}
void LinuxBackend::close() { impl_->socket.close(); }
void LinuxBackend::http(std::int64_t id, const std::string& url) { impl_->http.get(id, url); }
HttpReply LinuxBackend::getHttpRepose(std::int64_t id) { return impl_->http.reply(id); }
void LinuxBackend::download(const std::string& base, const std::string& path, int type, int index,
                            const std::string& localName) {
    impl_->files.download(base, path, type, index, localName);
}
void LinuxBackend::exit() {}

void installLinuxBackend() { installBackend(std::make_unique<LinuxBackend>()); }

}  // namespace platform::host
