#include "resources/strings/QuorlStrings.h"

namespace resources {
namespace {
// Keep the entries in ascending order of id; add a text beside its neighbours.
constexpr platform::StringEntry kQuorlStrings[] = {
    {1, "Quorl"},
    {51, "El directorio de ejemplos no existe"},
    {59, "Está seguro de que quiere saltarse\neste paso y pasar al seguiente ?"},
    {60, "Está seguro de que quiere volver a\nrealizar el paso anterior ?"},
    {69, "Cálculo y ensamblaje de la matriz de rigidez.\nPara cada elemento se calcula la matriz de rigidez realizando la integración a lo largo de todo el elemento de volumen.\nPosteriormente se ensambla en la matriz de rigidez global."},
    {70, "Cálculo y ensamblaje del vector de temperaturas.\nPara cada estado de carga se calcula el vector de temperaturas equivalentes nodales. Posteriormente se suman los vectores de todo el elemento y se ensamblan en el vector de temperaturas global."},
    {71, "Imposición de las condiciones de contono.\nPara cada nodo con movimiento prescrito se eliminan los grados de libertad restringidos. En caso contrario la matriz de rigidez del sistema sería singular."},
    {75, "Resolución del sistema lineal de ecuaciones.\nSe realiza una descomposición de Cholesky para factorizar la matriz y resolver el sistema lineal. La matriz es en banda, simétrica y definida positiva. Se obtienen el valor de las temperaturas en los nodos."},
    {80, "Càlculo del vector de flujos.\nPara cada elemento y para cada punto de Gauss se realiza el cálculo del vector de flujos. El vector obtenido evalúa exactamente los flujos en los puntos de integración(o de Gauss)."},
    {81, "Cálculo de las reacciones.\nPara cada nodo con temperatura prescrita. Se realiza el producto de la matriz de rigidez antes de imponer las condiciones de contorno con el vector de temperaturas y se le resta el vector de temperaturas original."},
    {82, "Flujo del programa finalizado"},
    {91, "Matriz de rigidez - Perfil global"},
    {92, "Vector de temperaturas nodales equivalente"},
    {113, "Seleccione el directorio (o carpeta) de ejemplos del programa"},
    {131, "Ejemplo"},
    {132, "Ejercicio"},
    {150, "Error en la lectura de datos.\nNo existe ningún material definido."},
    {151, "Error en la lectura de datos.\nNo existe ningún nodo definido."},
    {152, "Error en la lectura de datos.\nNo existe ningún elemento definido."},
    {153, "Error en la lectura de datos.\nNo existe ningún nodo prescrito."},
    {154, "Error en la lectura de datos.\nLa geometría de un elemento no es válida (nodos coincidentes, alineados o cruzados).\nElemento: "},
    {155, "No hay memoria suficiente para la matriz global del problema.\nRevise la numeración de los nodos: algún elemento une nodos de numeración muy distante."},
    {156, "Error en la lectura de datos.\nNo se puede abrir el archivo de datos."},
    {158, "Error en la lectura de datos\nValor fuera de rango."},
    {161, "Error indeterminado\nContacte con el servicio de soporte técnico"},
    {176, "Programas (*.exe)|*.exe||"},
    {212, "Atención: El número de problemas es superior a 1. Solo se analizará el primero.\nDesea continuar con la lectura de datos?"},
    {215, "Atención: Error en la formato de entrada de datos:\nEl número de problemas a analizar es 0.\nDesea continuar con la lectura del archivo de datos?"},
    {217, "Error en la formato de entrada de datos:\nEl número de puntos nodales es menor que 1"},
    {218, "Error en la formato de entrada de datos:\nEl número de elementos es menor que 1"},
    {219, "Error en la formato de entrada de datos:\nNo hay ningún nodo con temperatura prescrita. El problema no se puede analizar. Edite el problema e imponga las condiciones de contorno."},
    {226, "Error en la formato de entrada de datos:\nNo hay definido ningún material. Imposible continuar."},
    {231, "Atención: Error en la formato de entrada de datos:\nNúmero de dimensiones incorrecto. Continuar ?"},
    {282, "Se va a analizar una dominio con diversos tipos de elementos. Los resultados no podrán ser visualizados en el postproceso. Desea continuar."},
    {284, "Proceso de lectura de datos abortado"},
    {305, " Beta"},
    {313, " Debug (Uso interno, no distribuir)"},
    {318, "Versión "},
    {364, "Bienvenidos"},
    {367, "-p TKQuorl"},
    {370, "-e post files read $FILENAME$"},
    {372, "Software\\Vorna\\TK-Quorl"},
    {375, "Quorl.Project.File"},
    {379, "mxp.ini"},
    {384, "mxp.exe"},
    {389, "Se ha detectado MXP instalado en su sistema.\nDesea utilizar MXP como programa de pre y postproceso ?"},
    {393, "TKQuorl.mxp"},
    {396, "Error interno al intentar instalar el interfaz para MXP\nReinstale TK-Quorl"},
    {399, "Error al intentar instalar el interfaz para MXP\nImposible crear el directorio: "},
    {401, "Error al intentar instalar el interfaz para MXP\nImposible copiar el archivo: "},
    {403, "Se han instalado correctamente las extensiones de MXP"},
    {623, "Configuración del programa"},
    {800, "Error en la resolución del sistema de ecuaciones:\nEl método iterativo no ha convergido en el número máximo de iteraciones. La matriz del sistema puede ser singular: revise las temperaturas prescritas y la malla."},
    // The data-exchange refusals of the dialog layer.
    {0xF110, "Introduzca un número entero."},
    {0xF113, "Introduzca un número."},
};
}  // namespace

std::span<const platform::StringEntry> QuorlStringTable() { return kQuorlStrings; }

void InstallQuorlStrings() { platform::SetStringTable(QuorlStringTable()); }

}  // namespace resources
