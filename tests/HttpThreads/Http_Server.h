// A small HTTP server on a loopback thread for the transport tests: it listens on 127.0.0.1 only,
// answers at most a fixed number of requests, one connection at a time, and every wait in it is
// bounded, so a test that goes wrong ends instead of hanging.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;

        std::string Header(const std::string& name) const
        {
            for (const auto& [key, value] : headers) {
                if (strcasecmp(key.c_str(), name.c_str()) == 0)
                    return value;
            }
            return "<absent>";
        }
    };
    // Answers one request on the connection (write with Send); the connection is closed after.
    using Handler = std::function<void(int connection, const Request& request)>;

    LoopbackServer(Handler handler, int maxRequests) : m_handler(std::move(handler)), m_remaining(maxRequests)
    {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(m_listener, 8);
        socklen_t length = sizeof address;
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }

    ~LoopbackServer()
    {
        m_stop = true;
        m_thread.join();
        close(m_listener);
    }

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string Url(const std::string& path, const char* scheme = "http") const
    {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + path;
    }

    std::vector<Request> Requests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

    static void Send(int connection, const std::string& bytes)
    {
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = send(connection, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            done += size_t(n);
        }
    }

    // A whole response with a Content-Length.
    static std::string Response(int status, const std::string& body, const std::string& extraHeaders = "")
    {
        return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
    }

    int port = 0;

private:
    void Serve()
    {
        while (!m_stop && m_remaining > 0) {
            pollfd waiting{m_listener, POLLIN, 0};
            if (poll(&waiting, 1, 20) <= 0)
                continue;
            int connection = accept(m_listener, nullptr, nullptr);
            if (connection < 0)
                continue;
            --m_remaining;
            timeval timeout{5, 0};
            setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
            Request request;
            if (Read(connection, request)) {
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_requests.push_back(request);
                }
                m_handler(connection, request);
            }
            shutdown(connection, SHUT_RDWR);
            close(connection);
        }
    }

    static bool Read(int connection, Request& request)
    {
        std::string data;
        char chunk[4096];
        size_t headerEnd;
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
            ssize_t n = recv(connection, chunk, sizeof chunk, 0);
            if (n <= 0 || data.size() > (1u << 20))
                return false;
            data.append(chunk, size_t(n));
            // A TLS greeting: this server speaks plain HTTP only.
            if (data[0] == '\x16')
                return false;
        }
        size_t lineEnd = data.find("\r\n");
        std::string line = data.substr(0, lineEnd);
        size_t space = line.find(' ');
        request.method = line.substr(0, space);
        request.path = line.substr(space + 1, line.find(' ', space + 1) - space - 1);
        size_t at = lineEnd + 2;
        while (at < headerEnd) {
            size_t end = data.find("\r\n", at);
            std::string header = data.substr(at, end - at);
            size_t colon = header.find(':');
            std::string value = header.substr(colon + 1);
            value.erase(0, value.find_first_not_of(' '));
            request.headers.emplace_back(header.substr(0, colon), value);
            at = end + 2;
        }
        std::string length = request.Header("Content-Length");
        size_t wanted = length == "<absent>" ? 0 : size_t(std::stoul(length));
        request.body = data.substr(headerEnd + 4);
        while (request.body.size() < wanted) {
            ssize_t n = recv(connection, chunk, sizeof chunk, 0);
            if (n <= 0)
                return false;
            request.body.append(chunk, size_t(n));
        }
        return true;
    }

    Handler m_handler;
    std::atomic<int> m_remaining;
    std::atomic<bool> m_stop{false};
    int m_listener = -1;
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<Request> m_requests;
};
