// The program: one window thread, one connection, config.ini beside the executable.
#include "shell/Application.h"
#include "shell/Startup.h"

int main(int argc, char **argv)
{
    Application application(argc, argv);
    return app::run(QCoreApplication::applicationDirPath());
}
