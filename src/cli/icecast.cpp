#include "cli/icecast.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>

namespace lumavox::cli {

namespace {

std::optional<std::string> DesfazerPercentual(std::string_view s) {
  std::string r;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      r += s[i];
      continue;
    }
    unsigned valor = 0;
    if (s.size() - i < 3) return std::nullopt;
    const auto [fim, erro] = std::from_chars(s.data() + i + 1, s.data() + i + 3, valor, 16);
    if (erro != std::errc() || fim != s.data() + i + 3) return std::nullopt;
    r += static_cast<char>(valor);
    i += 2;
  }
  return r;
}

}  // namespace

std::string DestinoIcecast::UrlOuvinte() const {
  const bool ipv6 = host.find(':') != std::string::npos;
  return "http://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(porta) + "/" + ponto;
}

std::optional<DestinoIcecast> LerUrlIcecast(const std::string& url, std::string& erro) {
  constexpr std::string_view kEsquema = "icecast://";
  if (!url.starts_with(kEsquema)) {
    erro = "a URL deve começar com icecast://";
    return std::nullopt;
  }
  std::string_view resto = std::string_view(url).substr(kEsquema.size());
  const size_t barra = resto.find('/');
  if (barra == std::string_view::npos || barra + 1 >= resto.size()) {
    erro = "falta o ponto de montagem (icecast://source:SENHA@HOST:PORTA/PONTO)";
    return std::nullopt;
  }
  DestinoIcecast d;
  d.ponto = std::string(resto.substr(barra + 1));
  std::string_view autoridade = resto.substr(0, barra);
  const size_t arroba = autoridade.rfind('@');
  if (arroba == std::string_view::npos) {
    erro = "falta a senha da fonte (icecast://source:SENHA@HOST:PORTA/PONTO)";
    return std::nullopt;
  }
  const std::string_view credenciais = autoridade.substr(0, arroba);
  autoridade = autoridade.substr(arroba + 1);
  const size_t doisPontos = credenciais.find(':');
  auto usuario = DesfazerPercentual(credenciais.substr(0, doisPontos));
  auto senha = doisPontos == std::string_view::npos ? std::optional<std::string>("")
                                                     : DesfazerPercentual(credenciais.substr(doisPontos + 1));
  if (!usuario || !senha || senha->empty()) {
    erro = !usuario || !senha ? "código % inválido no usuário ou na senha" : "falta a senha da fonte";
    return std::nullopt;
  }
  if (!usuario->empty()) d.usuario = *usuario;
  d.senha = *senha;

  std::string_view porta;
  if (autoridade.starts_with('[')) {  // [::1]:8000
    const size_t fecha = autoridade.find(']');
    if (fecha == std::string_view::npos) {
      erro = "endereço IPv6 sem ']'";
      return std::nullopt;
    }
    d.host = std::string(autoridade.substr(1, fecha - 1));
    if (fecha + 1 < autoridade.size()) {
      if (autoridade[fecha + 1] != ':') {
        erro = "esperava ':' e a porta depois do endereço";
        return std::nullopt;
      }
      porta = autoridade.substr(fecha + 2);
    }
  } else {
    const size_t dp = autoridade.rfind(':');
    d.host = std::string(autoridade.substr(0, dp));
    if (dp != std::string_view::npos) porta = autoridade.substr(dp + 1);
  }
  if (d.host.empty()) {
    erro = "falta o host";
    return std::nullopt;
  }
  if (!porta.empty()) {
    const auto [fim, e] = std::from_chars(porta.data(), porta.data() + porta.size(), d.porta);
    if (e != std::errc() || fim != porta.data() + porta.size() || d.porta < 1 || d.porta > 65535) {
      erro = "porta inválida: " + std::string(porta);
      return std::nullopt;
    }
  }
  return d;
}

std::string ProvarConexao(const std::string& host, int porta, int esperaMs) {
  addrinfo dica{};
  dica.ai_family = AF_UNSPEC;
  dica.ai_socktype = SOCK_STREAM;
  addrinfo* enderecos = nullptr;
  const std::string servico = std::to_string(porta);
  if (const int r = ::getaddrinfo(host.c_str(), servico.c_str(), &dica, &enderecos); r != 0) return ::gai_strerror(r);
  std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> guarda(enderecos, ::freeaddrinfo);
  std::string causa = "sem endereço";
  for (addrinfo* a = enderecos; a; a = a->ai_next) {
    const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
      causa = std::strerror(errno);
      continue;
    }
    int erro = 0;
    if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
      erro = errno;
      if (erro == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        const int pronto = ::poll(&p, 1, esperaMs);
        socklen_t tamanho = sizeof erro;
        if (pronto <= 0) erro = ETIMEDOUT;
        else ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &erro, &tamanho);
      }
    }
    ::close(fd);
    if (erro == 0) return {};
    causa = std::strerror(erro);
  }
  return causa;
}

}  // namespace lumavox::cli
