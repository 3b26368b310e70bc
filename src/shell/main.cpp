// The program: one window thread, one connection, config.ini beside the executable.
#include "shell/Application.h"
#include "shell/Startup.h"

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    // Asked by installers and package checks: answered without a window or a database.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("MIRABELTA %s\n", MIRABELTA_VERSION);
        return 0;
    }
    Application application(argc, argv);
    return app::run(QCoreApplication::applicationDirPath());
}
