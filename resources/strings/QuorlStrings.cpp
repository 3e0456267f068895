/*
 * Gives the main program its Spanish texts: a compile-time array pairs each text with a number,
 * and two small functions hand it on. QuorlStringTable returns a view of the array, and
 * InstallQuorlStrings passes that view to the platform layer as the program's string table. After
 * that, callers name a text by its number, as the profile view does with 91 and 92 and the status
 * bar with 421 and 57345. The numbers are therefore a contract with those callers: a text can be
 * reworded in place, but giving it another number means changing its users too.
 */
#include "resources/strings/QuorlStrings.h"

namespace resources {
namespace {
// Keep the entries in ascending order of id; add a text beside its neighbours.
constexpr platform::StringEntry kQuorlStrings[] = {
    {1, "Quorl"},
    {7,
     "Imposible ejecutar MXP como programa de postproceso, verifique que MXP y sus extensiones estén "
     "correctamente instalados."},
    {8, "Matriz de rigidez - Elemento %1"},
    {12, "Func. Forma %1"},
    {13, "Primera coordenada: %1"},
    {14, "Segunda coordenada: %1"},
    {16, "Valor del peso: %1"},
    {17, "Temperatura y flujo repartido sobre un lado - Elemento "},
    {18, "Flujos puntuales nodales - Elemento %1"},
    {19, "Nodo: %1"},
    {20, "Ningún nodo seleccionado"},
    {21, "Generación interna - Elemento %1"},
    {22, "Ensamblaje matriz de rigidez - Elemento %1"},
    {23, "Proceso de ensamblaje\nfinalitzado correctamente\nQuiere salir?"},
    {24,
     "En el caso de integración unidimensional sobre un lado el determinante del jacobiano es el módulo de "
     "dx/dξ (la mitad de la longitud si el lado es recto), en este caso vale: "},
    {25, "Cuadratura unidimensional\nValor del peso en el punto de Gauss:\n\nW = %g"},
    {27, "Proceso de ensamblaje inacabado.\nPulse Cancelar si quiere salir"},
    {28, "Atención:\n\nEste elemento no presenta ningún nodo cargado."},
    {29, "Ensamblaje - Elemento %1"},
    {30, "Numeración nodal - Elemento %1"},
    {31, "Seleccione un elemento de la malla"},
    {32, "Seleccione el rectángulo de zoom"},
    {33, "Numeración global: "},
    {34, "Atención:\n\nEl nodo %d no está prescrito\nSel.leccione otro nodo"},
    {35, "Condiciones de contorno - Nodo %d"},
    {36,
     "Proceso finalizado correctamente\nTodos los grados de libertad prescritos del nodo han sido "
     "eliminados\nQuiere salir?"},
    {37, "Proceso inacabado.\nPulse Cancelar si quiere salir"},
    {38, "Seleccione un nodo de la malla"},
    {40, "Cálculo de flujos - Elemento %1"},
    {41, "Acumulado"},
    {43, "Valor del campo - Nodo %d"},
    {44, "Vector de flujos"},
    {45, "Cálculo de deformaciones - Elemento %1"},
    {46, "Vector de deformaciones"},
    {47, "Cálculo de reacciones - Nodo %d"},
    {48, "Grados de libertad: "},
    {49, "Coeficiente matriz de Rigidez"},
    {50, "Numeración global - Nodo "},
    {51, "El directorio de ejemplos no existe"},
    {52, "Coeficiente de temperaturas nodales"},
    {54, "Lado cargado, Nodos: "},
    {55, "Valor en el punto de Gauss de la\nfunción de forma asociada al nodo "},
    {56, "El primer paso a realizar es:"},
    {57, "Está seguro de que quiere abandonar\nel ensamblaje de este elemento ?"},
    {58, "Está seguro de que quiere abandonar\nel cálculo de la matriz de rigidez\nde este elemento ?"},
    {59, "Está seguro de que quiere saltarse\neste paso y pasar al seguiente ?"},
    {60, "Está seguro de que quiere volver a\nrealizar el paso anterior ?"},
    {61, "No actua ninguna acción sobre el elemento"},
    {62, "Todos los elementos han sido calculados y ensamblados.\nQuiere pasar a la fase siguiente ?"},
    {63, "El siguiente paso a realizar es:"},
    {64, "Seleccione la opción del menú \"Matriz rigidez elemental\""},
    {65, "Seleccione la opción del menú \"Vector temperaturas elemental\""},
    {66, "Está seguro de que quiere anular el cálculo ?"},
    {67, "Elemento calculado\nDesea repetir el cálculo ?"},
    {68, "Seleccione la opción del menú \"Condiciones de contorno\""},
    {69,
     "Cálculo y ensamblaje de la matriz de rigidez.\nPara cada elemento se calcula la matriz de rigidez "
     "realizando la integración a lo largo de todo el elemento de volumen.\nPosteriormente se ensambla en la "
     "matriz de rigidez global."},
    {70,
     "Cálculo y ensamblaje del vector de temperaturas.\nPara cada estado de carga se calcula el vector de "
     "temperaturas equivalentes nodales. Posteriormente se suman los vectores de todo el elemento y se "
     "ensamblan en el vector de temperaturas global."},
    {71,
     "Imposición de las condiciones de contono.\nPara cada nodo con movimiento prescrito se eliminan los "
     "grados de libertad restringidos. En caso contrario la matriz de rigidez del sistema sería singular."},
    {72, "Todas las condiciones de contorno han sido impuestas\nQuiere pasar a la fase siguiente ?"},
    {73, "Condición de contorno eliminada\nDesea recalcular ?"},
    {74, "Seleccione la opción del menú \"Resolución sistema\""},
    {75,
     "Resolución del sistema lineal de ecuaciones.\nSe realiza una descomposición de Cholesky para "
     "factorizar la matriz y resolver el sistema lineal. La matriz es en banda, simétrica y definida "
     "positiva. Se obtienen el valor de las temperaturas en los nodos."},
    {78, "Seleccione la opción del menú \"Flujos\""},
    {79, "Seleccione la opción del menú \"Reacciones\""},
    {80,
     "Càlculo del vector de flujos.\nPara cada elemento y para cada punto de Gauss se realiza el cálculo del "
     "vector de flujos. El vector obtenido evalúa exactamente los flujos en los puntos de integración(o de "
     "Gauss)."},
    {81,
     "Cálculo de las reacciones.\nPara cada nodo con temperatura prescrita. Se realiza el producto de la "
     "matriz de rigidez antes de imponer las condiciones de contorno con el vector de temperaturas y se le "
     "resta el vector de temperaturas original."},
    {82, "Flujo del programa finalizado"},
    {83, "Está seguro de que quiere abandonar el cálculo del vector\nde deformaciones de este elemento ?"},
    {84,
     "Todos los vectores de deformaciones elementales han sido calculados.\nQuiere pasar a la fase siguiente "
     "?"},
    {85, "Está seguro de que quiere abandonar el cálculo del vector\nde flujos de este elemento ?"},
    {86, "Todos los vectores de flujos elementales han sido calculados.\nQuiere pasar a la fase siguiente ?"},
    {87, "Está seguro de que quiere abandonar el cálculo de las\nreacciones de este nodo ?"},
    {88, "*.dat"},
    {89, "Formato Tovrin 2D (*.dat)| *.dat |Ascii (*.asc)| *.asc |Formato Dravel (*.rst)| *.rst ||"},
    {90, ".rst"},
    {91, "Matriz de rigidez - Perfil global"},
    {92, "Vector de temperaturas nodales equivalente"},
    {103,
     "Imposible ejecutar MXP como programa de preproceso, verifique que MXP y sus extensiones estén "
     "correctamente instalados."},
    {104, "Nodo número: %d"},
    {105, "Imposible ejecutar el programa\nError de sistema número %d: %s"},
    {108, "Elemento número: %d"},
    {109, "Imposible crear el archivo intermedio para el cálculo.\nProceso abortado."},
    {110, "Apoyo calculado\nDesea repetir el cálculo ?"},
    {113, "Seleccione el directorio (o carpeta) de ejemplos del programa"},
    {131, "Ejemplo"},
    {132, "Ejercicio"},
    {133, "Todos las reacciones han sido calculadas.\nQuiere pasar a la fase siguiente ?"},
    {135, "El ejemplo no se ha finalizado\nDesea cerrar el problema "},
    {137, "Imposible ejecutar el programa %s"},
    {138,
     "No se han calculado o ensamblado correctamente todas las matrices de rigidez o los vectores de "
     "temperaturas nodales equivalentes para cada elemento\nDesea realizar el cálculo ahora ?"},
    {140,
     "No se han eliminado correctamente todas las condiciones de contorno. La matriz puede ser "
     "singular\nDesea realizar la eliminación ahora ?"},
    {143, "No se ha resuelto la estructura\nDesea resolverla ahora ?"},
    {145, "Tipo de problema no soportado en esta versión."},
    {148, "Imposible ejecutar el programa de preproceso"},
    {149,
     "Imposible ejecutar el programa de preproceso:\nSon incorrectos el nombre o la ruta de acceso.\nDesea "
     "intentar buscar el programa usted mismo ?"},
    {150, "Error en la lectura de datos.\nNo existe ningún material definido."},
    {151, "Error en la lectura de datos.\nNo existe ningún nodo definido."},
    {152, "Error en la lectura de datos.\nNo existe ningún elemento definido."},
    {153, "Error en la lectura de datos.\nNo existe ningún nodo prescrito."},
    {154,
     "Error en la lectura de datos.\nLa geometría de un elemento no es válida (nodos coincidentes, alineados "
     "o cruzados).\nElemento: "},
    {155,
     "No hay memoria suficiente para la matriz global del problema.\nRevise la numeración de los nodos: "
     "algún elemento une nodos de numeración muy distante."},
    {156, "Error en la lectura de datos.\nNo se puede abrir el archivo de datos."},
    {157,
     "Error en la lectura de datos\nValor demasiado grande: el cálculo admite valores de magnitud hasta "
     "1e+100."},
    {158, "Error en la lectura de datos\nValor fuera de rango."},
    {159, "\nLínea del archivo: "},
    {161, "Error indeterminado\nContacte con el servicio de soporte técnico"},
    {163, "Punto de Gauss 2"},
    {166, "Punto de Gauss 3"},
    {168, "Nodo 4"},
    {169, "Nodo 5"},
    {171, "Nodo 6"},
    {175, "PreProc.Exe"},
    {176, "Programas (*.exe)|*.exe||"},
    {177, "Desea ejecutar el postproceso con el archivo: "},
    {178, "TKQuorl PreProceso"},
    {179, ".dat"},
    {181, "TKQuorl PostProceso"},
    {182, "Punto de Gauss 1, 1"},
    {184, "Punto de Gauss 1, 2"},
    {187, "Punto de Gauss 2, 1"},
    {189, "Punto de Gauss 2, 2"},
    {191, "Punto de Gauss 1, 3"},
    {193, "Punto de Gauss 2, 3"},
    {195, "Punto de Gauss 3, 1"},
    {198, "Punto de Gauss 3, 2"},
    {201, "Punto de Gauss 3, 3"},
    {205, "Nodo 7"},
    {208, "Nodo 8"},
    {210, "Nodo 9"},
    {212,
     "Atención: El número de problemas es superior a 1. Solo se analizará el primero.\nDesea continuar con "
     "la lectura de datos?"},
    {215,
     "Atención: Error en la formato de entrada de datos:\nEl número de problemas a analizar es 0.\nDesea "
     "continuar con la lectura del archivo de datos?"},
    {217, "Error en la formato de entrada de datos:\nEl número de puntos nodales es menor que 1"},
    {218, "Error en la formato de entrada de datos:\nEl número de elementos es menor que 1"},
    {219,
     "Error en la formato de entrada de datos:\nNo hay ningún nodo con temperatura prescrita. El problema no "
     "se puede analizar. Edite el problema e imponga las condiciones de contorno."},
    {226, "Error en la formato de entrada de datos:\nNo hay definido ningún material. Imposible continuar."},
    {231,
     "Atención: Error en la formato de entrada de datos:\nNúmero de dimensiones incorrecto. Continuar ?"},
    {244, "Alguna otra aplicación ha modificado este archivo. Desea volver a leer los datos ?"},
    {246,
     "Imposible ejecutar el programa de postproceso:\nSon incorrectos el nombre o la ruta de acceso.\nDesea "
     "intentar buscar el programa usted mismo ?"},
    {248, "Imposible ejecutar el programa de postproceso"},
    {256, "Ok"},
    {259, "Ensam."},
    {282,
     "Se va a analizar una dominio con diversos tipos de elementos. Los resultados no podrán ser "
     "visualizados en el postproceso. Desea continuar."},
    {284, "Proceso de lectura de datos abortado"},
    {285,
     "El tipo de problema que se va a analizar es un problema transitorio. Se procederá a continuación a "
     "lanzar el  proceso de cálculo y posteriormente visualizar los resultados."},
    {286, "Matriz de rigidez por efectos de convección/radiación- Elemento %1"},
    {287, "El valor de la constante de convección/radiación es: %f"},
    {288, "Conv."},
    {294, "Para resolver un problema transitorio elija el nivel avanzado en modo de resolución ejercicio."},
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
    {389,
     "Se ha detectado MXP instalado en su sistema.\nDesea utilizar MXP como programa de pre y postproceso ?"},
    {393, "TKQuorl.mxp"},
    {396, "Error interno al intentar instalar el interfaz para MXP\nReinstale TK-Quorl"},
    {399, "Error al intentar instalar el interfaz para MXP\nImposible crear el directorio: "},
    {401, "Error al intentar instalar el interfaz para MXP\nImposible copiar el archivo: "},
    {403, "Se han instalado correctamente las extensiones de MXP"},
    {407, "Flujo de cálculo"},
    {409, "Cálculo y ensamblaje de la matriz de rigidez"},
    {410, "Cálculo y ensamblaje del vector de temperaturas"},
    {411, "Imposición de las condiciones de contono"},
    {412, "Resolución del sistema lineal de ecuaciones"},
    {413, "Cálculo del vector de flujos de cada elemento."},
    {414, "Cálculo de las reacciones"},
    {421, "Leyendo..."},
    {422, "Barra de botones"},
    {552, "Vuelve al paso anterior del flujo de cálculo\nAnterior"},
    {556, "Teoría del paso actual del flujo de cálculo\nTeoría"},
    {560, "Pasa al paso siguiente del flujo de cálculo\nSiguiente"},
    {623, "Configuración del programa"},
    {800,
     "Error en la resolución del sistema de ecuaciones:\nEl método iterativo no ha convergido en el número "
     "máximo de iteraciones. La matriz del sistema puede ser singular: revise las temperaturas prescritas y "
     "la malla."},
    {801,
     "Error en la resolución del sistema de ecuaciones:\nLa solución o los flujos no son números finitos: "
     "los valores del problema exceden el rango del cálculo. Revise las propiedades de los materiales y las "
     "condiciones de contorno."},
    {810, "El cálculo transitorio se ha detenido y no hay resultados que visualizar.\n"},
    {811, "El cálculo transitorio ha terminado sin escribir resultados que visualizar."},
    {812, "Imposible escribir los archivos de resultados: "},
    // Our own: why an export writes nothing, and what the file's three decimals and the viewer's single
    // precision do to a small model or one far from the origin.
    {813, "No se puede escribir sobre el archivo del problema abierto: "},
    {814, "El archivo de malla y el de resultados tendrían el mismo nombre: "},
    {815, "No es un archivo normal: "},
    {816,
     "Las coordenadas se escriben con tres decimales y el postproceso las guarda con unas siete cifras "
     "significativas: el redondeo desplaza algún punto más de una centésima del tamaño del modelo y la "
     "malla que se mostrará no es la calculada."},
    {817,
     "Las coordenadas se escriben con tres decimales y el postproceso las guarda con unas siete cifras "
     "significativas: los nodos %d y %d quedan en el mismo punto y la malla que se mostrará no es la "
     "calculada."},
    // Our own: an element line that names one node twice.
    {818, "Error en la lectura de datos.\nUn elemento repite el nodo "},
    // Our own: point-flux lines out of node order, or a node's line given twice.
    {819,
     "Error en la lectura de datos.\nLos flujos puntuales deben figurar en orden creciente de nodos: el "
     "nodo %d figura después del nodo %d."},
    {820,
     "Error en la lectura de datos.\nEl flujo puntual del nodo %d está repetido: cada nodo figura una sola "
     "vez."},
    // Our own: a value of the exported pair that the postprocessor refuses as it reads it.
    {821,
     "El postproceso guarda los resultados en precisión simple, hasta unos 3,4E+38: la temperatura, el "
     "flujo o el módulo del flujo del nodo %d lo supera y el postproceso no podrá mostrar los resultados "
     "calculados."},
    {822,
     "El postproceso guarda los resultados en precisión simple, hasta unos 3,4E+38: alguno de los valores "
     "que calcula en el centro del elemento %d lo supera y el postproceso no podrá mostrar los resultados "
     "calculados."},
    {823,
     "El postproceso admite coordenadas de hasta 1E+37: el nodo %d queda más lejos del origen y el "
     "postproceso no podrá mostrar la malla calculada."},
    // Our own: a material whose conductivity is zero or negative (followed by its number).
    {829,
     "Error en la lectura de datos.\nLa conductividad térmica debe ser mayor que cero, y no lo es en el "
     "material "},
    {834, "Problemas TK-Quorl (*.tkq);;Todos los archivos (*)"},
    {2000,
     "En este caso existe un único punto de integración. La matriz de rigidez se puede calcular "
     "explícitamente. Vea la teoría para más información."},
    {2003,
     "En este caso existe un único punto de integración. El valor de los flujos son constantes a lo largo de "
     "todo el elemento. Vea la teoría para más información."},
    {32770, "Calcula y ensambla la matriz de rigidez de un elemento\nMatriz rigidez"},
    {32771, "Calcula y ensambla el vector de temperaturas de un elemento\nVector de temperaturas "},
    {32772, "Resuelve el sistema de ecuaciones global\nResolución"},
    {32775, "Calcula la reacción de un nodo prescrito\nReacciones"},
    {32776, "Amplía la zona de la malla que se seleccione\nZoom"},
    {32778, "Calcula el vector de flujos de un elemento\nFlujos"},
    {32779, "Muestra la malla completa\nRestaurar zoom"},
    {32780, "Impone las condiciones de contorno de un nodo\nContorno"},
    {32781, "Opciones de mantenimento de usuarios"},
    {32782, "Configuración del programa"},
    {32784, "Reinicializa la sesión"},
    {32788, "Cambia el tipo de letra de la numeración"},
    {32789, "Exporta los resultados y ejecuta el postproceso\nPostproceso"},
    {32790, "Muestra u oculta la barra de flujo de cálculo\nBarra de flujo"},
    {32791, "Muestra el diagrama del flujo de cálculo\nDiagrama"},
    {32792, "Crea un problema nuevo\nNuevo"},
    {57344, "TK-Quorl"},
    {57345, "Para ayuda, Pulse F1"},
    {57601, "Abre un problema existente\nAbrir"},
    {57604, "Guarda los resultados del problema con otro nombre\nGuardar como"},
    {57606, "Cambio de la impresora y opciones de impresión"},
    {57607, "Imprime la malla del problema\nImprimir"},
    {57609, "Muestra la página tal como se imprimirá\nPresentación preliminar"},
    {57612, "Envía el problema por correo electrónico\nEnviar"},
    {57616, "Abre este problema"},
    {57617, "Abre este problema"},
    {57618, "Abre este problema"},
    {57619, "Abre este problema"},
    {57664, "Muestra la información del programa, la versión y los derechos de autor\nAcerca de"},
    {57665, "Sale de la aplicación\nSalir"},
    {57666, "Índice de la ayuda\nÍndice ayuda"},
    {57668, "Cómo usar la ayuda\nUso de la ayuda"},
    {57669, "Ayuda sobre el botón, menú o ventana que se pulse\nAyuda"},
    {59392, "Muestra u oculta la barra de botones\nBarra de botones"},
    {59393, "Muestra u oculta la línea de estado\nLínea de estado"},
    {61443, "Sin título"},
    // The data-exchange refusals of the dialog layer.
    {0xF110, "Introduzca un número entero."},
    {0xF111, "Introduzca un número."},
    // A first start that could not give the user a copy of the examples of their own.
    {0xF120,
     "No se han podido copiar los ejemplos a su propia carpeta de ejemplos\n%1\n(%2).\n\n"
     "Los ejemplos siguen en la carpeta de la instalación\n%3\ndonde puede abrirlos, pero TK-Quorl no "
     "escribirá nada en ella: para resolver un ejemplo, cópielo antes a una carpeta suya.\n\n"
     "TK-Quorl volverá a intentar la copia la próxima vez que se inicie."},
    {0xF121,
     "La configuración de la instalación no indica dónde están los ejemplos (el archivo falta o está "
     "dañado):\n%1\n\nNo se han podido copiar los ejemplos a su propia carpeta. Puede abrir sus "
     "problemas desde cualquier carpeta suya; reinstale TK-Quorl para recuperar los ejemplos.\n\n"
     "TK-Quorl volverá a intentarlo la próxima vez que se inicie."},
    {0xF122,
     "La carpeta de ejemplos que indica la configuración de la instalación no existe:\n%1\n\nNo se han "
     "podido copiar los ejemplos a su propia carpeta; reinstale TK-Quorl para recuperarlos.\n\n"
     "TK-Quorl volverá a intentarlo la próxima vez que se inicie."},
    {0xF123, "en su lugar hay un archivo con ese nombre"},
    {0xF124, "no queda espacio en el disco"},
    {0xF125, "no tiene permiso para escribir allí"},
    {0xF126, "error del sistema: %1"},
    // Help requested where no help file is installed.
    // The help window.
    {0xF1E9, "Se ha buscado en:"},
    {0xF1EA, "Sin tema para el contexto"},
    {0xF1EB, "Páginas encontradas:"},
    {0xF1EC, "No se ha encontrado ninguna página."},
    {0xF1ED, "Preparando la búsqueda en el texto de las páginas..."},
    {0xF1EE, "Palabras que se buscan en el texto de todas las páginas:"},
    {0xF1EF, "Escriba el principio de la palabra:"},
    {0xF1F0, "Ayuda"},
    {0xF1F1, "Contenido"},
    {0xF1F2, "Índice"},
    {0xF1F3, "Buscar"},
    {0xF1F4, "Atrás"},
    {0xF1F5, "Adelante"},
    {0xF1F6, "Inicio"},
    {0xF1F7, "Letra mayor"},
    {0xF1F8, "Letra menor"},
    {0xF1FF, "No hay ningún archivo de ayuda instalado."},
};
}  // namespace

// The span points into an array with static storage, so it stays valid for the whole run and the
// caller frees nothing. Its length comes from the array, so a new entry needs no count updated.
// The numbers have gaps (1, 7, 8, 12), so an entry's position is not its number and the span must
// be searched by id. Placeholders belong to the text's contract: entry 105 holds %d and then %s,
// entry 8 holds %1, and a reworded text must keep their kind and order for the code that fills
// them in.
std::span<const platform::StringEntry> QuorlStringTable() { return kQuorlStrings; }

// Call this before code that loads texts by number, such as the title of the profile view. The
// call hands over a view of the array. Two rules matter when editing what it installs: long texts
// are split into adjacent literals that the compiler joins with nothing between them, so the blank
// between two words must stand inside one of the pieces; and the status bar converts its texts
// with QString::fromStdString, which reads UTF-8, so the accented letters must stay in that
// encoding.
void InstallQuorlStrings() { platform::SetStringTable(QuorlStringTable()); }

}  // namespace resources
