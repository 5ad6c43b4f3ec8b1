// Where `lumavox-cli ar` sends the stream: an Icecast mount named by a URL
// icecast://USER:PASSWORD@HOST:PORT/MOUNT.
#pragma once

#include <optional>
#include <string>

namespace lumavox::cli {

struct DestinoIcecast {
  std::string usuario = "source";
  std::string senha;
  std::string host;
  int porta = 8000;
  std::string ponto;  // the mount, without its leading "/"

  // What a listener opens.
  std::string UrlOuvinte() const;
};

// The URL's parts (user and password may be percent-encoded), or nothing with the reason in
// `erro`. The user defaults to "source", the port to 8000; the password and mount are required.
std::optional<DestinoIcecast> LerUrlIcecast(const std::string& url, std::string& erro);

// Opens a TCP connection to host:port within `esperaMs`: empty when it answered, else why not.
std::string ProvarConexao(const std::string& host, int porta, int esperaMs);

}  // namespace lumavox::cli
