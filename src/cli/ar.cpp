// lumavox-cli ar: the station on air. The engine's run loop and Liquidsoap playing the queue,
// both children of this process, until SIGINT or SIGTERM; and the commands the player's script
// and the operator call: tocador proxima / no-ar, nivel, avancar.
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "base/ambiente.h"
#include "base/arquivos.h"
#include "base/erro.h"
#include "cli/curva_nivel.h"
#include "cli/icecast.h"
#include "cli/processos.h"
#include "cli/subcomandos.h"
#include "cli/tocador_ar.h"
#include "engine/instalacao.h"
#include "stores/historico_mdb.h"
#include "stores/historico_sqlite.h"

namespace lumavox::cli {

namespace {

constexpr int kEsperaIcecastMs = 3000;
constexpr auto kPrazoParaEncerrar = std::chrono::seconds(8);

struct OpcoesAr {
  std::string dir, icecast, curva, formato;
  bool semMotor = false, detalhes = false;
};

std::atomic<bool> g_pararAr{false};
extern "C" void PedirParadaAr(int) { g_pararAr = true; }

fs::path EsteExecutavel() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path("lumavox-cli") : p;
}

// The player's script: beside the executable in a build, in ../share/lumavox once installed.
std::optional<fs::path> ScriptDoTocador() {
  const fs::path pasta = EsteExecutavel().parent_path();
  for (const fs::path& p : {pasta / "lumavox-ar.liq", pasta / ".." / "share" / "lumavox" / "lumavox-ar.liq",
                            fs::path("/usr/share/lumavox/lumavox-ar.liq")}) {
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return fs::weakly_canonical(p, ec);
  }
  return std::nullopt;
}

// Liquidsoap's log lines read "2026/11/23 12:50:12 [name:3] text"; 1 and 2 are the serious ones.
int NivelDoLog(const std::string& linha) {
  const size_t fecha = linha.find("] ");
  if (fecha == std::string::npos || fecha < 2 || linha[fecha - 2] != ':') return 0;
  const char n = linha[fecha - 1];
  return n >= '0' && n <= '9' ? n - '0' : 0;
}

// The player's folder holds only what the running player made: songs decoded by an earlier run
// and a skip nobody took would confuse this one.
void LimparPastaDoTocador(const fs::path& pasta) {
  std::error_code ec;
  fs::create_directories(PastaDoTocador(pasta), ec);
  for (const fs::directory_entry& d : fs::directory_iterator(PastaDoTocador(pasta), ec))
    if (d.path().filename() != "cliques.trava") fs::remove(d.path(), ec);
}

void ExecutarAr(Contexto& ctx, const OpcoesAr& op) {
  std::error_code ec;
  const fs::path pasta = fs::absolute(ResolverPastaApp(op.dir), ec);
  if (!PastaAppValida(ctx, pasta)) return;
  auto falhar = [&](const std::string& mensagem, int codigo) {
    ctx.erros << "erro: " << mensagem << "\n";
    ctx.codigoSaida = codigo;
  };

  std::string url = op.icecast;
  if (url.empty())
    if (const char* v = std::getenv("LUMAVOX_ICECAST")) url = v;
  std::optional<DestinoIcecast> destino;
  if (!url.empty()) {
    std::string erro;
    destino = LerUrlIcecast(url, erro);
    if (!destino) return falhar("URL do Icecast inválida: " + erro, 2);
  }
  std::string formato = op.formato;
  if (formato.empty()) formato = destino && destino->ponto.ends_with(".mp3") ? "mp3" : "ogg";

  std::optional<CurvaNivel> curva;
  if (!op.curva.empty()) {
    try {
      curva = LerCurvaNivel(LerBytes(op.curva), op.curva);
    } catch (const std::exception& e) {
      return falhar(e.what(), 2);
    }
  }

  if (fs::exists(pasta / kArquivoLogsMdb, ec) && !fs::exists(pasta / kArquivoLogsSqlite, ec))
    return falhar("as tocadas desta estação estão em lumavox.mdb, onde o tocador não escreve; converta uma vez com "
                  "lumavox-cli banco converter --dir " + pasta.string(), 1);
  if (destino) {
    const std::string causa = ProvarConexao(destino->host, destino->porta, kEsperaIcecastMs);
    if (!causa.empty())
      return falhar("o Icecast em " + destino->host + ":" + std::to_string(destino->porta) + " não responde: " + causa, 1);
  }
  const char* nomeLiquidsoap = std::getenv("LUMAVOX_LIQUIDSOAP");
  const auto liquidsoap = ProcurarNoPath(nomeLiquidsoap ? nomeLiquidsoap : "liquidsoap");
  if (!liquidsoap) return falhar("liquidsoap não encontrado; instale o pacote liquidsoap", 1);
  const auto script = ScriptDoTocador();
  if (!script) return falhar("lumavox-ar.liq não encontrado junto do lumavox-cli nem em /usr/share/lumavox", 1);

  LimparPastaDoTocador(pasta);
  ::setenv("LUMAVOX_AR_DIR", pasta.c_str(), 1);
  ::setenv("LUMAVOX_AR_CLI", EsteExecutavel().c_str(), 1);
  ::setenv("LUMAVOX_AR_ROOT", ::geteuid() == 0 ? "1" : "0", 1);
  ::setenv("LUMAVOX_ICECAST_HOST", destino ? destino->host.c_str() : "", 1);
  if (destino) {
    ::setenv("LUMAVOX_ICECAST_PORT", std::to_string(destino->porta).c_str(), 1);
    ::setenv("LUMAVOX_ICECAST_USER", destino->usuario.c_str(), 1);
    ::setenv("LUMAVOX_ICECAST_SENHA", destino->senha.c_str(), 1);
    ::setenv("LUMAVOX_ICECAST_MOUNT", destino->ponto.c_str(), 1);
    ::setenv("LUMAVOX_ICECAST_FORMATO", formato.c_str(), 1);
  }

  int nivelEscrito = -1;
  auto seguirCurva = [&] {
    if (!curva) return;
    const int nivel = curva->NivelEm(AgoraLocal());
    if (nivel == nivelEscrito) return;
    try {
      DefinirNivel(pasta, nivel);
      nivelEscrito = nivel;
    } catch (const ErroExecucao& e) {
      ctx.erros << "aviso: nível " << nivel << " não gravado: " << e.what() << "\n";
    }
  };
  seguirCurva();

  g_pararAr = false;
  std::signal(SIGINT, PedirParadaAr);
  std::signal(SIGTERM, PedirParadaAr);
  std::signal(SIGPIPE, SIG_IGN);
  std::unique_ptr<Processo> motor, tocador;
  try {
    if (!op.semMotor) motor = std::make_unique<Processo>(std::vector<std::string>{EsteExecutavel(), "run", "--dir", pasta}, SaidaFilho::Descartada);
    tocador = std::make_unique<Processo>(std::vector<std::string>{liquidsoap->string(), script->string()}, SaidaFilho::Capturada);
  } catch (const std::exception& e) {
    falhar(e.what(), 1);
  }

  if (tocador) {
    ctx.saida << (destino ? "no ar: " + destino->UrlOuvinte() + " (" + formato + ")" : std::string("no ar: saída de som desta máquina"))
              << std::endl;
    std::string pendente;
    bool fechada = false, conectado = !destino, tocou = false;
    while (!g_pararAr) {
      for (const std::string& linha : LerLinhasProntas(tocador->Saida(), pendente, 200, fechada)) {
        if (linha.starts_with("lumavox: ")) {
          tocou = true;
          ctx.saida << FormatarIso(AgoraLocal()).substr(11) << " " << linha.substr(9) << std::endl;
          continue;
        }
        if (linha.find("Connection setup was successful") != std::string::npos) conectado = true;
        // A first connection refused (a wrong password, a mount in use) will not mend itself.
        if (!conectado && linha.find("Connection failed") != std::string::npos) {
          falhar("o Icecast recusou a fonte: " + linha.substr(linha.find("Connection failed")), 1);
          g_pararAr = true;
          break;
        }
        // An output that cannot open before the first song (no sound server) will not either.
        if (!tocou && linha.find("Error when starting") != std::string::npos) {
          falhar("a saída não abriu: " + linha.substr(linha.find("Error when starting")), 1);
          g_pararAr = true;
          break;
        }
        const int nivel = NivelDoLog(linha);
        // The end of every song is logged as severe; it is no news.
        const bool fimDeMusica = linha.find("ended: Ffmpeg_decoder.End_of_file") != std::string::npos;
        if (op.detalhes || (nivel >= 1 && nivel <= 2 && !fimDeMusica)) ctx.erros << "liquidsoap: " << linha << std::endl;
      }
      int codigo = 0;
      if (tocador->Terminou(&codigo) || (motor && motor->Terminou(&codigo))) {
        if (!g_pararAr) falhar(std::string(tocador->Terminou() ? "o liquidsoap" : "o motor") + " terminou (código " + std::to_string(codigo) + ")", 1);
        break;
      }
      seguirCurva();
    }
  }
  std::vector<Processo*> filhos;
  for (Processo* p : {tocador.get(), motor.get()})
    if (p) filhos.push_back(p);
  EncerrarTodos(filhos, kPrazoParaEncerrar);
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
}

}  // namespace

void RegistrarAr(CLI::App& app, Contexto& ctx) {
  auto op = std::make_shared<OpcoesAr>();
  CLI::App* cmd = app.add_subcommand("ar", "A estação no ar: o motor e o Liquidsoap tocando a fila até SIGINT/SIGTERM");
  cmd->add_option("--dir", op->dir, "pasta da aplicação (senão LUMAVOX_DIR, senão a do executável)");
  cmd->add_option("--icecast", op->icecast,
                  "icecast://source:SENHA@HOST:PORTA/PONTO (senão LUMAVOX_ICECAST; sem ela, a saída de som)");
  cmd->add_option("--formato", op->formato, "ogg ou mp3 (padrão: mp3 para um ponto terminado em .mp3, senão ogg)")
      ->check(CLI::IsMember({"ogg", "mp3"}));
  cmd->add_option("--curva", op->curva, "arquivo de linhas \"HH:MM nível\": o nível segue o dia");
  cmd->add_flag("--sem-motor", op->semMotor, "só o tocador (o motor roda em outro serviço)");
  cmd->add_flag("--detalhes", op->detalhes, "todo o log do Liquidsoap em stderr");
  cmd->callback([&ctx, op] { ExecutarAr(ctx, *op); });

  auto dir = std::make_shared<std::string>();
  auto nivel = std::make_shared<int>(0);
  CLI::App* cmdNivel = app.add_subcommand("nivel", "Define o nível de ritmo que o motor lê (ritmo.rer)");
  cmdNivel->add_option("--dir", *dir, "pasta da aplicação (senão LUMAVOX_DIR, senão a do executável)");
  cmdNivel->add_option("nivel", *nivel, "nível, 0 a 100")->required()->check(CLI::Range(0, 100));
  cmdNivel->callback([&ctx, dir, nivel] {
    const fs::path pasta = ResolverPastaApp(*dir);
    if (!PastaAppValida(ctx, pasta)) return;
    try {
      DefinirNivel(pasta, *nivel);
    } catch (const ErroExecucao& e) {
      ctx.erros << "erro: " << e.what() << "\n";
      ctx.codigoSaida = 1;
    }
  });

  auto dirAvancar = std::make_shared<std::string>();
  CLI::App* cmdAvancar = app.add_subcommand("avancar", "Corta a música no ar e avisa o motor (avancar.rer)");
  cmdAvancar->add_option("--dir", *dirAvancar, "pasta da aplicação (senão LUMAVOX_DIR, senão a do executável)");
  cmdAvancar->callback([&ctx, dirAvancar] {
    const fs::path pasta = ResolverPastaApp(*dirAvancar);
    if (!PastaAppValida(ctx, pasta)) return;
    try {
      ctx.saida << "clique " << Avancar(pasta) << "\n";
    } catch (const ErroExecucao& e) {
      ctx.erros << "erro: " << e.what() << "\n";
      ctx.codigoSaida = 1;
    }
  });

  // Called by the player's script, not by people.
  CLI::App* tocador = app.add_subcommand("tocador", "Chamados pelo script do Liquidsoap (lumavox-ar.liq)");
  tocador->require_subcommand(1);
  auto dirTocador = std::make_shared<std::string>();
  CLI::App* proxima = tocador->add_subcommand("proxima", "Toma a entrada mais antiga da fila e imprime o pedido a tocar");
  proxima->add_option("--dir", *dirTocador, "pasta da aplicação")->required();
  proxima->callback([&ctx, dirTocador] {
    try {
      if (auto t = TomarProxima(fs::absolute(*dirTocador), AgoraLocal())) ctx.saida << AnotacaoLiquidsoap(*t) << "\n";
    } catch (const ErroExecucao& e) {
      ctx.erros << "erro: " << e.what() << "\n";
      ctx.codigoSaida = 1;
    }
  });
  auto codigo = std::make_shared<int32_t>(0);
  auto arquivo = std::make_shared<std::string>();
  CLI::App* noAr = tocador->add_subcommand("no-ar", "Registra no banco de log a música que começou a tocar");
  noAr->add_option("--dir", *dirTocador, "pasta da aplicação")->required();
  noAr->add_option("--codigo", *codigo, "código da música")->required();
  noAr->add_option("--arquivo", *arquivo, "o áudio que começou");
  noAr->callback([&ctx, dirTocador, codigo, arquivo] {
    try {
      RegistrarNoAr(fs::absolute(*dirTocador), *codigo, *arquivo, AgoraLocal());
    } catch (const ErroExecucao& e) {
      ctx.erros << "erro: " << e.what() << "\n";
      ctx.codigoSaida = 1;
    }
  });
}

}  // namespace lumavox::cli
