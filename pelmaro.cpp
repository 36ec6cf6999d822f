#include "application.h"
#include "main_pelmaro.h"

int main(int argc, char *argv[])
{
    toolkit::Application application(argc, argv);
    application.setIcon("MAINICON");
    TForm_pelmaro Form_pelmaro;
    return application.run(Form_pelmaro);
}
