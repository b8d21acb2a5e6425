<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>CellText</name>
    <message>
        <source>Variable</source>
        <translation>Variable</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Elasticidades</translation>
    </message>
    <message>
        <source>elasticities</source>
        <translation>de exportación</translation>
    </message>
    <message>
        <source>Exogenous Variable</source>
        <translation>Variable exógena</translation>
    </message>
    <message>
        <source>Shock</source>
        <translation>Choque</translation>
    </message>
</context>
<context>
    <name>ChartData</name>
    <message>
        <source>Euler %1</source>
        <translation>Euler %1</translation>
    </message>
    <message>
        <source>Extrapolation 2-4-8</source>
        <translation>Extrapolación 2-4-8</translation>
    </message>
    <message>
        <source>Extrapolation 8-16-32</source>
        <translation>Extrapolación 8-16-32</translation>
    </message>
</context>
<context>
    <name>ClosureExplanation</name>
    <message>
        <source>any of %1</source>
        <extracomment>A choice of variables: &quot;any of p(11), p(12), phi&quot;.</extracomment>
        <translation>cualquiera de %1</translation>
    </message>
    <message>
        <source>Exchanges that make the closure reliable:</source>
        <translation>Intercambios con los que el cierre es fiable:</translation>
    </message>
    <message>
        <source>Exchanges that make the closure solvable:</source>
        <translation>Intercambios con los que el cierre tiene solución:</translation>
    </message>
    <message>
        <source>%1 and %2 (undoes your last exchange)</source>
        <extracomment>An exchange of the closure: &quot;- phi and x(11)3 (undoes your last exchange)&quot;.</extracomment>
        <translation>%1 y %2 (deshace su último intercambio)</translation>
    </message>
    <message>
        <source>%1 (made exogenous) with %2 (made endogenous)</source>
        <extracomment>Exchanges of the closure: &quot;- any of p(11), phi (made exogenous) with x(11)3 (made endogenous)&quot;.</extracomment>
        <translation>%1 (pasa a exógena) con %2 (pasa a endógena)</translation>
    </message>
</context>
<context>
    <name>Documents</name>
    <message>
        <source>Could not launch %1</source>
        <translation>No se pudo abrir %1</translation>
    </message>
    <message>
        <source>Could not locate %1</source>
        <translation>No se encuentra %1</translation>
    </message>
    <message>
        <source>Could not open the folder %1</source>
        <translation>No se pudo abrir la carpeta %1</translation>
    </message>
    <message>
        <source>No program on this computer could show the document: a PDF viewer may not be installed.<byte value="xd"/>
Open the folder that holds it instead?</source>
        <translation>Ningún programa de este ordenador pudo mostrar el documento: quizá no haya un visor de PDF instalado.<byte value="xd"/>
¿Abrir en su lugar la carpeta que lo contiene?</translation>
    </message>
</context>
<context>
    <name>ErrorBox</name>
    <message>
        <source>Select: OK to continue or CANCEL to terminate application</source>
        <translation>Elija Aceptar para continuar o Cancelar para terminar la aplicación</translation>
    </message>
    <message>
        <source>(if terminating application, any unsaved data will be lost)</source>
        <translation>(si termina la aplicación, se perderán los datos no guardados)</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>The help file %1 has no topic for context number %2.</source>
        <translation>El archivo de ayuda %1 no tiene ningún tema para el número de contexto %2.</translation>
    </message>
    <message>
        <source>The help file %1 could not be found.</source>
        <translation>No se encontró el archivo de ayuda %1.</translation>
    </message>
    <message>
        <source>The help collection %1 could not be opened: %2</source>
        <translation>No se pudo abrir la colección de ayuda %1: %2</translation>
    </message>
    <message>
        <source>The help file %1 could not be read.</source>
        <translation>No se pudo leer el archivo de ayuda %1.</translation>
    </message>
    <message>
        <source>The help file %1 could not be registered: %2</source>
        <translation>No se pudo registrar el archivo de ayuda %1: %2</translation>
    </message>
</context>
<context>
    <name>HelpSelector::THelpWindow</name>
    <message>
        <source>%1 Help</source>
        <translation>Ayuda de %1</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Adelante</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Contenido</translation>
    </message>
    <message>
        <source>Type the keyword to find</source>
        <translation>Escriba la palabra que busca</translation>
    </message>
    <message>
        <source>&amp;Look for:</source>
        <translation>&amp;Buscar:</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Índice</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Búsqueda</translation>
    </message>
    <message>
        <source>Help is not available</source>
        <translation>La ayuda no está disponible</translation>
    </message>
    <message>
        <source>Topic not found</source>
        <translation>Tema no encontrado</translation>
    </message>
    <message>
        <source>Help topic</source>
        <translation>Tema de ayuda</translation>
    </message>
    <message>
        <source>Contents, Index and Search</source>
        <translation>Contenido, índice y búsqueda</translation>
    </message>
    <message>
        <source>Look for</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Search results</source>
        <translation>Resultados de la búsqueda</translation>
    </message>
    <message>
        <source>Search for</source>
        <translation>Texto a buscar</translation>
    </message>
    <message>
        <source>First results</source>
        <translation>Primeros resultados</translation>
    </message>
    <message>
        <source>Previous results</source>
        <translation>Resultados anteriores</translation>
    </message>
    <message>
        <source>Next results</source>
        <translation>Resultados siguientes</translation>
    </message>
    <message>
        <source>Last results</source>
        <translation>Últimos resultados</translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>English</source>
        <comment>the name of this translation&apos;s language, in it</comment>
        <translation>español</translation>
    </message>
</context>
<context>
    <name>Launch</name>
    <message>
        <source>No program to run</source>
        <translation>No hay ningún programa que ejecutar</translation>
    </message>
    <message>
        <source>LaunchCmd error:</source>
        <translation>Error de LaunchCmd:</translation>
    </message>
    <message>
        <source>Sent: %1</source>
        <translation>Enviado: %1</translation>
    </message>
    <message>
        <source>WorkDir: %1</source>
        <translation>Carpeta de trabajo: %1</translation>
    </message>
    <message>
        <source>Time limit exceeded for:</source>
        <translation>Se superó el tiempo límite de:</translation>
    </message>
    <message>
        <source>Command: %1</source>
        <translation>Comando: %1</translation>
    </message>
    <message>
        <source>Parameters: %1</source>
        <translation>Parámetros: %1</translation>
    </message>
    <message>
        <source>Limit: %1 seconds</source>
        <translation>Límite: %1 segundos</translation>
    </message>
</context>
<context>
    <name>MessageDialog</name>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Sí</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>&amp;Abort</source>
        <translation>&amp;Anular</translation>
    </message>
    <message>
        <source>&amp;Retry</source>
        <translation>&amp;Reintentar</translation>
    </message>
    <message>
        <source>&amp;Ignore</source>
        <translation>&amp;Ignorar</translation>
    </message>
    <message>
        <source>&amp;All</source>
        <translation>&amp;Todo</translation>
    </message>
    <message>
        <source>N&amp;o to All</source>
        <translation>N&amp;o a todo</translation>
    </message>
    <message>
        <source>Yes to &amp;All</source>
        <translation>Sí a &amp;todo</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;yuda</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Cerrar</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirmar</translation>
    </message>
    <message>
        <source>&amp;Explain</source>
        <translation>&amp;Explicar</translation>
    </message>
    <message>
        <source>Explanation</source>
        <translation>Explicación</translation>
    </message>
</context>
<context>
    <name>NumericEditor</name>
    <message>
        <source>no decimals</source>
        <translation>sin decimales</translation>
    </message>
    <message>
        <source>at most one decimal</source>
        <translation>como mucho un decimal</translation>
    </message>
    <message>
        <source>at most two decimals</source>
        <translation>como mucho dos decimales</translation>
    </message>
    <message>
        <source>at most three decimals</source>
        <translation>como mucho tres decimales</translation>
    </message>
    <message>
        <source>at most %1 decimals</source>
        <translation>como mucho %1 decimales</translation>
    </message>
    <message>
        <source>Values from %1 to %2, %3</source>
        <extracomment>What a cell takes: &quot;Values from -100 to 1000, at most two decimals&quot;.</extracomment>
        <translation>Valores de %1 a %2, %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be typed here</source>
        <translation>Aquí no se puede escribir &quot;%1&quot;</translation>
    </message>
    <message>
        <source>At most %1 characters</source>
        <translation>Como mucho %1 caracteres</translation>
    </message>
    <message>
        <source>The minus sign goes first</source>
        <translation>El signo menos va delante</translation>
    </message>
    <message>
        <source>Only one decimal point</source>
        <translation>Solo un punto decimal</translation>
    </message>
    <message>
        <source>Too many decimals</source>
        <translation>Demasiados decimales</translation>
    </message>
    <message>
        <source>%1. Esc restores the stored value</source>
        <extracomment>&quot;Values from -100 to 1000, at most two decimals. Esc restores the stored value&quot;.</extracomment>
        <translation>%1. Esc recupera el valor guardado</translation>
    </message>
</context>
<context>
    <name>PageRules</name>
    <message>
        <source>Welcome</source>
        <translation>Bienvenida</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Datos</translation>
    </message>
    <message>
        <source>Tableau</source>
        <translation>Coeficientes</translation>
    </message>
    <message>
        <source>Closure</source>
        <translation>Cierre</translation>
    </message>
    <message>
        <source>Shocks</source>
        <translation>Choques</translation>
    </message>
    <message>
        <source>Solve</source>
        <translation>Resolver</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Resultados</translation>
    </message>
    <message>
        <source>Updated Data</source>
        <translation>Datos actualizados</translation>
    </message>
</context>
<context>
    <name>PageTables</name>
    <message>
        <source>Base Data</source>
        <translation>Datos base</translation>
    </message>
    <message>
        <source>Coefficient Matrix</source>
        <translation>Matriz de coeficientes</translation>
    </message>
    <message>
        <source>Simulation Results</source>
        <translation>Resultados de la simulación</translation>
    </message>
    <message>
        <source>Updated Data</source>
        <translation>Datos actualizados</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Euler %1</source>
        <translation>Euler %1</translation>
    </message>
    <message>
        <source>Figures</source>
        <translation>Cifras</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>falló</translation>
    </message>
    <message>
        <source>WinVELMAR Printout: %1</source>
        <translation>Impresión de WinVELMAR: %1</translation>
    </message>
    <message>
        <source>Term</source>
        <translation>Término</translation>
    </message>
    <message>
        <source>Coefficient</source>
        <translation>Coeficiente</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>Product</source>
        <translation>Producto</translation>
    </message>
    <message>
        <source>Coefficient in flows</source>
        <translation>Coeficiente en flujos</translation>
    </message>
    <message>
        <source>Equation %1: %2</source>
        <extracomment>The heading of an equation: its number and title.</extracomment>
        <translation>Ecuación %1: %2</translation>
    </message>
    <message>
        <source>Residual</source>
        <translation>Residuo</translation>
    </message>
    <message>
        <source>%1 has the coefficient 0 here</source>
        <extracomment>A variable whose coefficient in an equation is zero with the coefficients chosen.</extracomment>
        <translation>%1 tiene aquí el coeficiente 0</translation>
    </message>
    <message>
        <source>Sum: %1</source>
        <extracomment>The row that adds up the parts of the variable solved for.</extracomment>
        <translation>Suma: %1</translation>
    </message>
    <message>
        <source>Monte Carlo</source>
        <translation>Monte Carlo</translation>
    </message>
    <message>
        <source>Stroud&apos;s rule</source>
        <translation>regla de Stroud</translation>
    </message>
    <message>
        <source>Point</source>
        <translation>Puntual</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>SD</source>
        <translation>DE</translation>
    </message>
    <message>
        <source>Normal 95% low</source>
        <translation>Normal 95% inferior</translation>
    </message>
    <message>
        <source>Normal 95% high</source>
        <translation>Normal 95% superior</translation>
    </message>
    <message>
        <source>Chebyshev 95% low</source>
        <translation>Chebyshev 95% inferior</translation>
    </message>
    <message>
        <source>Chebyshev 95% high</source>
        <translation>Chebyshev 95% superior</translation>
    </message>
    <message>
        <source>sensitivity, %1: %2 solves, %3 failed</source>
        <translation>sensibilidad, %1: %2 resoluciones, %3 fallidas</translation>
    </message>
    <message>
        <source>%1 (base)</source>
        <extracomment>The heading of the solution the others are compared with.</extracomment>
        <translation>%1 (base)</translation>
    </message>
    <message>
        <source>%1 - %2</source>
        <extracomment>A difference of two solutions&apos; results: &quot;Sim 2 - Sim 1&quot;.</extracomment>
        <translation>%1 - %2</translation>
    </message>
    <message>
        <source>%1 vs %2 (%)</source>
        <extracomment>Per cent differences of two solutions&apos; levels.</extracomment>
        <translation>%1 frente a %2 (%)</translation>
    </message>
    <message>
        <source>The base of the comparison: its results as they are; the other columns show their differences from them.</source>
        <translation>La base de la comparación: sus resultados tal como son; las demás columnas muestran sus diferencias respecto a ellos.</translation>
    </message>
    <message>
        <source>Each result of %1 minus that of %2, in percentage points (delB in $US).</source>
        <translation>Cada resultado de %1 menos el de %2, en puntos porcentuales (delB en $US).</translation>
    </message>
    <message>
        <source>By how many per cent each level in %1 differs from the level in %2 (delB: %1 minus %2, in $US).</source>
        <translation>En qué porcentaje difiere cada nivel en %1 del nivel en %2 (delB: %1 menos %2, en $US).</translation>
    </message>
    <message>
        <source>Simulation Results: differences from %1 (value - base)</source>
        <translation>Resultados de la simulación: diferencias respecto a %1 (valor - base)</translation>
    </message>
    <message>
        <source>Simulation Results: per cent differences from the levels of %1</source>
        <translation>Resultados de la simulación: diferencias porcentuales respecto a los niveles de %1</translation>
    </message>
    <message>
        <source>%1: solved by %2</source>
        <extracomment>A solution&apos;s heading: &quot;Sim 1: solved by Euler 4-step&quot;.</extracomment>
        <translation>%1: resuelto por %2</translation>
    </message>
    <message>
        <source>%1: the method that solved it is not known</source>
        <translation>%1: no se conoce el método que lo resolvió</translation>
    </message>
    <message>
        <source>The results are unreliable: %1.</source>
        <translation>Los resultados no son fiables: %1.</translation>
    </message>
    <message>
        <source>Contributions to %1</source>
        <translation>Contribuciones a %1</translation>
    </message>
    <message>
        <source>Figures: how many significant figures of the %1 result are accurate, estimated from how far the Euler runs and the extrapolations still move; &quot;-&quot; where the result is zero or the figures cannot be estimated.</source>
        <extracomment>The note on the &quot;Figures&quot; column of a solution&apos;s convergence table.</extracomment>
        <translation>Cifras: cuántas cifras significativas del resultado de %1 son exactas, estimadas por cuánto se mueven aún las soluciones de Euler y las extrapolaciones; &quot;-&quot; donde el resultado es cero o las cifras no pueden estimarse.</translation>
    </message>
    <message>
        <source>Convergence of %1 (%2)</source>
        <translation>Convergencia de %1 (%2)</translation>
    </message>
</context>
<context>
    <name>SimTab</name>
    <message>
        <source>Page %1 of %2</source>
        <translation>Página %1 de %2</translation>
    </message>
</context>
<context>
    <name>Suite</name>
    <message>
        <source>Cannot delete: %1</source>
        <translation>No se puede borrar: %1</translation>
    </message>
    <message>
        <source>Cannot write: %1</source>
        <translation>No se puede escribir: %1</translation>
    </message>
    <message>
        <source>Cannot get VARNOK version</source>
        <translation>No se puede obtener la versión de VARNOK</translation>
    </message>
    <message>
        <source>Source Code Version of VARNOK</source>
        <translation>Versión de VARNOK en código fuente</translation>
    </message>
    <message>
        <source>Executable-Image Version of VARNOK</source>
        <translation>Versión ejecutable de VARNOK</translation>
    </message>
    <message>
        <source>Unknown Version of VARNOK</source>
        <translation>Versión desconocida de VARNOK</translation>
    </message>
    <message>
        <source>VARNOK Release: %1</source>
        <translation>Edición de VARNOK: %1</translation>
    </message>
    <message>
        <source>Cannot locate VARNOK folder</source>
        <translation>No se encuentra la carpeta de VARNOK</translation>
    </message>
    <message>
        <source>VARNOK folder: %1</source>
        <translation>Carpeta de VARNOK: %1</translation>
    </message>
    <message>
        <source>Cannot locate %1</source>
        <translation>No se encuentra %1</translation>
    </message>
    <message>
        <source>Cannot run %1</source>
        <translation>No se puede ejecutar %1</translation>
    </message>
    <message>
        <source>cannot locate: %1</source>
        <translation>no se encuentra: %1</translation>
    </message>
    <message>
        <source>VARNOK is a separate suite of programs for larger models. WinVELMAR does not need it: everything in WinVELMAR works without it. The line above matters only on a computer where the suite is installed (the environment variable VKDIR names its folder).</source>
        <translation>VARNOK es un conjunto aparte de programas para modelos más grandes. WinVELMAR no lo necesita: todo en WinVELMAR funciona sin él. La línea de arriba solo importa en un ordenador donde el conjunto está instalado (la variable de entorno VKDIR indica su carpeta).</translation>
    </message>
</context>
<context>
    <name>TChartMenu</name>
    <message>
        <source>Save Chart</source>
        <translation>Guardar gráfico</translation>
    </message>
    <message>
        <source>PNG picture (*.png);;SVG drawing (*.svg)</source>
        <translation>Imagen PNG (*.png);;Dibujo SVG (*.svg)</translation>
    </message>
    <message>
        <source>Error in Save:<byte value="xd"/>
Cannot write %1</source>
        <translation>Error al guardar:<byte value="xd"/>
No se puede escribir %1</translation>
    </message>
    <message>
        <source>&amp;Copy as image</source>
        <translation>&amp;Copiar como imagen</translation>
    </message>
    <message>
        <source>&amp;Save as PNG or SVG...</source>
        <translation>&amp;Guardar como PNG o SVG...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Imprimir...</translation>
    </message>
    <message>
        <source>Show as &amp;table</source>
        <translation>Mostrar como &amp;tabla</translation>
    </message>
</context>
<context>
    <name>TClosurePage</name>
    <message>
        <source>Exchange</source>
        <translation>Intercambiar</translation>
    </message>
    <message>
        <source>Change the closure by exchanging variables between endogenous and exogenous lists. Select a variable from each list and click &apos;Exchange&apos;.</source>
        <translation>Cambie el cierre intercambiando variables entre las listas de endógenas y exógenas. Seleccione una variable de cada lista y haga clic en &apos;Intercambiar&apos;.</translation>
    </message>
    <message>
        <source> Exchan&amp;ge</source>
        <extracomment>The access key (Alt+G) differs from the menu bar&apos;s and from Explain&apos;s.</extracomment>
        <translation> Intercam&amp;biar</translation>
    </message>
    <message>
        <source> Exchanges selected variables between endogenous and exogenous lists</source>
        <translation> Intercambia las variables seleccionadas entre las listas de endógenas y exógenas</translation>
    </message>
    <message>
        <source>Endogenous</source>
        <translation>Endógenas</translation>
    </message>
    <message>
        <source>Click to choose endogenous variable to become exogenous</source>
        <translation>Haga clic para elegir la variable endógena que pasa a exógena</translation>
    </message>
    <message>
        <source>Exogenous</source>
        <translation>Exógenas</translation>
    </message>
    <message>
        <source>Click to choose exogenous variable to become endogenous</source>
        <translation>Haga clic para elegir la variable exógena que pasa a endógena</translation>
    </message>
    <message>
        <source>Exp&amp;lain...</source>
        <extracomment>The access key (Alt+L) differs from the menu bar&apos;s and from Exchange&apos;s.</extracomment>
        <translation>Exp&amp;licar...</translation>
    </message>
    <message>
        <source> Says what the closure leaves undetermined and which exchanges cure it</source>
        <translation> Dice qué deja indeterminado el cierre y qué intercambios lo remedian</translation>
    </message>
    <message>
        <source>The closure could not be checked.</source>
        <translation>No se ha podido comprobar el cierre.</translation>
    </message>
    <message>
        <source>This closure cannot be solved: its matrix is singular.</source>
        <translation>Este cierre no tiene solución: su matriz es singular.</translation>
    </message>
    <message>
        <source>This closure can be solved, but its results are unreliable.</source>
        <translation>Este cierre tiene solución, pero sus resultados no son fiables.</translation>
    </message>
    <message>
        <source>This closure can be solved.</source>
        <translation>Este cierre tiene solución.</translation>
    </message>
</context>
<context>
    <name>TColMoveDlg</name>
    <message>
        <source>Column...</source>
        <translation>Columna...</translation>
    </message>
    <message>
        <source>Column: %1</source>
        <translation>Columna: %1</translation>
    </message>
    <message>
        <source>Move Left</source>
        <translation>Mover a la izquierda</translation>
    </message>
    <message>
        <source>Move Right</source>
        <translation>Mover a la derecha</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
</context>
<context>
    <name>TDataPage</name>
    <message>
        <source>Initial Input-Output Database</source>
        <translation>Base de datos input-output inicial</translation>
    </message>
    <message>
        <source>Final Input-Output Database implied by most recent simulation</source>
        <translation>Base de datos input-output final implicada por la última simulación</translation>
    </message>
    <message>
        <source>Double-click on green numbers to edit them</source>
        <translation>Haga doble clic en los números verdes para modificarlos</translation>
    </message>
    <message>
        <source>The value %1 for %2 was not stored:<byte value="xd"/>
%3<byte value="xd"/>
Click Help button for further information<byte value="xd"/>
or OK button to return to Editing</source>
        <extracomment>%1 the value typed, %2 the cell (&quot;Imported 1, Ind. 1&quot;), %3 what the value would leave undefined, one line each.</extracomment>
        <translation>El valor %1 para %2 no se ha guardado:<byte value="xd"/>
%3<byte value="xd"/>
Pulse Ayuda para más información<byte value="xd"/>
o Aceptar para volver a la edición</translation>
    </message>
</context>
<context>
    <name>TEquationsDialog</name>
    <message>
        <source>Equations</source>
        <translation>Ecuaciones</translation>
    </message>
    <message>
        <source>Each equation and its terms; Enter on a term shows its variable&apos;s equations</source>
        <translation>Cada ecuación y sus términos; Intro en un término muestra las ecuaciones de su variable</translation>
    </message>
    <message>
        <source>Click a term&apos;s variable, or press Enter on its row, to see its equations</source>
        <translation>Haga clic en la variable de un término, o pulse Intro en su fila, para ver sus ecuaciones</translation>
    </message>
    <message>
        <source>What moved it</source>
        <translation>Qué la movió</translation>
    </message>
    <message>
        <source>Values of the solution</source>
        <translation>Valores de la solución</translation>
    </message>
    <message>
        <source>none (coefficients of the Tableau page)</source>
        <translation>ninguna (coeficientes de la página Coeficientes)</translation>
    </message>
    <message>
        <source>&amp;Values of:</source>
        <translation>&amp;Valores de:</translation>
    </message>
    <message>
        <source>Coefficients</source>
        <translation>Coeficientes</translation>
    </message>
    <message>
        <source>Initial database</source>
        <translation>Base de datos inicial</translation>
    </message>
    <message>
        <source>Updated database</source>
        <translation>Base de datos actualizada</translation>
    </message>
    <message>
        <source>Average of the two</source>
        <translation>Media de las dos</translation>
    </message>
    <message>
        <source>C&amp;oefficients of:</source>
        <translation>C&amp;oeficientes de:</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Atrás</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message>
        <source>Back to the equations shown before (Alt+Left)</source>
        <translation>Vuelve a las ecuaciones mostradas antes (Alt+Izquierda)</translation>
    </message>
    <message>
        <source>The equation in symbols and in words</source>
        <translation>La ecuación en símbolos y en palabras</translation>
    </message>
    <message>
        <source>Equations of %1</source>
        <translation>Ecuaciones de %1</translation>
    </message>
    <message>
        <source>Equation %1</source>
        <translation>Ecuación %1</translation>
    </message>
    <message>
        <source>%1 (coefficients of the Tableau page)</source>
        <extracomment>A window&apos;s title: &quot;Equations of x(11)4 (coefficients of the Tableau page)&quot;.</extracomment>
        <translation>%1 (coeficientes de la página Coeficientes)</translation>
    </message>
    <message>
        <source>initial coefficients</source>
        <translation>coeficientes iniciales</translation>
    </message>
    <message>
        <source>updated coefficients</source>
        <translation>coeficientes actualizados</translation>
    </message>
    <message>
        <source>average coefficients</source>
        <translation>coeficientes medios</translation>
    </message>
    <message>
        <source>%1 in %2 (%3)</source>
        <extracomment>A window&apos;s title: &quot;Equations of x(11)4 in Sim 1 (initial coefficients)&quot;.</extracomment>
        <translation>%1 en %2 (%3)</translation>
    </message>
    <message>
        <source>This solution does not solve again from its inputs, so the database it ended with is not known</source>
        <translation>Esta solución no se puede volver a calcular a partir de sus datos de entrada, así que no se conoce la base de datos con la que terminó</translation>
    </message>
    <message>
        <source>The coefficients of the database the solution started from, of the database it ended with, or the mean of the two</source>
        <translation>Los coeficientes de la base de datos de la que partió la solución, los de la base de datos con la que terminó, o la media de los dos</translation>
    </message>
    <message>
        <source>Equation %1 (%2) with the coefficients of the Tableau page; the largest coefficient is that of %3 (%4).</source>
        <translation>Ecuación %1 (%2) con los coeficientes de la página Coeficientes; el mayor coeficiente es el de %3 (%4).</translation>
    </message>
    <message>
        <source>Equation %1 (%2) with the values of %3: its terms add up to the residual %4; the largest is that of %5 (%6 × %7 = %8).</source>
        <translation>Ecuación %1 (%2) con los valores de %3: sus términos suman el residuo %4; el mayor es el de %5 (%6 × %7 = %8).</translation>
    </message>
    <message>
        <source>The equations in which %1 appears, with the coefficients of the Tableau page. Solve an experiment to see how much each term moves it.</source>
        <translation>Las ecuaciones en las que aparece %1, con los coeficientes de la página Coeficientes. Resuelva un experimento para ver cuánto la mueve cada término.</translation>
    </message>
    <message>
        <source>%1 is exogenous in %2: its value %3 is the shock given to it, not a result of the equations, which show how it moves the other variables.</source>
        <translation>%1 es exógena en %2: su valor %3 es el choque que recibe, no un resultado de las ecuaciones, que muestran cómo mueve a las demás variables.</translation>
    </message>
    <message>
        <source>%1 changed by %2 in %3; with these coefficients equation %4 (%5) does not give it, as its coefficient there is 0.</source>
        <translation>%1 cambió %2 en %3; con estos coeficientes la ecuación %4 (%5) no la determina, porque su coeficiente en ella es 0.</translation>
    </message>
    <message>
        <source>%1 did not change in %2 (equation %3, %4).</source>
        <translation>%1 no cambió en %2 (ecuación %3, %4).</translation>
    </message>
    <message>
        <source>%1 rose %2 in %3, mainly through %4 (%5 × %6 = %7) by equation %8, %9.</source>
        <extracomment>&quot;x(11)4 rose 7.666 % in Sim 1, mainly through p*(11) (-3.833 % × -2.000 = 7.666) by equation 5, Export demand for good 1.&quot;</extracomment>
        <translation>%1 subió un %2 en %3, sobre todo a través de %4 (%5 × %6 = %7) según la ecuación %8, %9.</translation>
    </message>
    <message>
        <source>%1 fell %2 in %3, mainly through %4 (%5 × %6 = %7) by equation %8, %9.</source>
        <translation>%1 bajó un %2 en %3, sobre todo a través de %4 (%5 × %6 = %7) según la ecuación %8, %9.</translation>
    </message>
    <message>
        <source>With these coefficients the linear equation misses %1 of it (the residual).</source>
        <translation>Con estos coeficientes la ecuación lineal deja sin explicar %1 (el residuo).</translation>
    </message>
    <message>
        <source>Equation %1: %2</source>
        <translation>Ecuación %1: %2</translation>
    </message>
    <message>
        <source>%1 = %2, %3</source>
        <extracomment>A named quantity of an equation: &quot;r1 = 1 / η1 (1000 when η1 is 0), inverse of the export demand elasticity of good 1&quot;.</extracomment>
        <translation>%1 = %2, %3</translation>
    </message>
    <message>
        <source>where %1.</source>
        <translation>donde %1.</translation>
    </message>
</context>
<context>
    <name>TExerciseDialog</name>
    <message>
        <source>Edit Exercise</source>
        <translation>Editar ejercicio</translation>
    </message>
    <message>
        <source>&amp;Database</source>
        <translation>&amp;Base de datos</translation>
    </message>
    <message>
        <source>C&amp;losure</source>
        <translation>Ci&amp;erre</translation>
    </message>
    <message>
        <source>&amp;Shocks</source>
        <translation>C&amp;hoques</translation>
    </message>
    <message>
        <source>Lock the database</source>
        <translation>Bloquear la base de datos</translation>
    </message>
    <message>
        <source>Lock the closure</source>
        <translation>Bloquear el cierre</translation>
    </message>
    <message>
        <source>Lock the shocks</source>
        <translation>Bloquear los choques</translation>
    </message>
    <message>
        <source>&amp;Title:</source>
        <translation>&amp;Título:</translation>
    </message>
    <message>
        <source>&amp;Instructions:</source>
        <translation>&amp;Instrucciones:</translation>
    </message>
    <message>
        <source>Solve &amp;with:</source>
        <translation>&amp;Resolver con:</translation>
    </message>
    <message>
        <source>Locked for the student:</source>
        <translation>Bloqueado para el estudiante:</translation>
    </message>
    <message>
        <source>Questions</source>
        <translation>Preguntas</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>Aña&amp;dir</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Quitar</translation>
    </message>
    <message>
        <source>Move &amp;Up</source>
        <translation>&amp;Subir</translation>
    </message>
    <message>
        <source>Move Dow&amp;n</source>
        <translation>Ba&amp;jar</translation>
    </message>
    <message>
        <source>Add a question</source>
        <translation>Añadir una pregunta</translation>
    </message>
    <message>
        <source>Remove the question</source>
        <translation>Quitar la pregunta</translation>
    </message>
    <message>
        <source>Move the question up</source>
        <translation>Subir la pregunta</translation>
    </message>
    <message>
        <source>Move the question down</source>
        <translation>Bajar la pregunta</translation>
    </message>
    <message>
        <source>&amp;Question:</source>
        <translation>&amp;Pregunta:</translation>
    </message>
    <message>
        <source>&amp;Kind:</source>
        <translation>Tip&amp;o:</translation>
    </message>
    <message>
        <source>&amp;Variable:</source>
        <translation>&amp;Variable:</translation>
    </message>
    <message>
        <source>Tol&amp;erance (±, in the variable&apos;s units):</source>
        <translation>Tolera&amp;ncia (±, en las unidades de la variable):</translation>
    </message>
    <message>
        <source>Id (in &amp;marks and kvsolve):</source>
        <translation>Id (en las notas y &amp;kvsolve):</translation>
    </message>
    <message>
        <source>OK: keep the exercise</source>
        <translation>Aceptar: conservar el ejercicio</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Value (within a tolerance)</source>
        <translation>Valor (dentro de una tolerancia)</translation>
    </message>
    <message>
        <source>Largest contribution (an exogenous variable)</source>
        <translation>Mayor contribución (una variable exógena)</translation>
    </message>
    <message>
        <source>Sign (up, down or unchanged)</source>
        <translation>Signo (sube, baja o sin cambio)</translation>
    </message>
    <message>
        <source>sign</source>
        <translation>signo</translation>
    </message>
    <message>
        <source>value</source>
        <translation>valor</translation>
    </message>
    <message>
        <source>largest contribution</source>
        <translation>mayor contribución</translation>
    </message>
    <message>
        <source>%1. %2 of %3: %4</source>
        <translation>%1. %2 de %3: %4</translation>
    </message>
    <message>
        <source>The exercise has no title.</source>
        <translation>El ejercicio no tiene título.</translation>
    </message>
    <message>
        <source>The instructions are longer than %1 characters.</source>
        <translation>Las instrucciones tienen más de %1 caracteres.</translation>
    </message>
    <message>
        <source>Question %1 has no text.</source>
        <translation>La pregunta %1 no tiene texto.</translation>
    </message>
    <message>
        <source>Question %1 has no id.</source>
        <translation>La pregunta %1 no tiene id.</translation>
    </message>
    <message>
        <source>Question %1 has the id &quot;%2&quot; of an earlier question.</source>
        <translation>La pregunta %1 tiene el id &quot;%2&quot; de una pregunta anterior.</translation>
    </message>
</context>
<context>
    <name>TExercisePanel</name>
    <message>
        <source>up</source>
        <translation>sube</translation>
    </message>
    <message>
        <source>down</source>
        <translation>baja</translation>
    </message>
    <message>
        <source>unchanged</source>
        <translation>sin cambio</translation>
    </message>
    <message>
        <source>Chec&amp;k answers</source>
        <translation>Co&amp;mprobar respuestas</translation>
    </message>
    <message>
        <source>Check answers</source>
        <translation>Comprobar respuestas</translation>
    </message>
    <message>
        <source>the database</source>
        <translation>la base de datos</translation>
    </message>
    <message>
        <source>the closure</source>
        <translation>el cierre</translation>
    </message>
    <message>
        <source>the shocks</source>
        <translation>los choques</translation>
    </message>
    <message>
        <source>Method: %1.</source>
        <translation>Método: %1.</translation>
    </message>
    <message>
        <source>Locked: %1.</source>
        <translation>Bloqueado: %1.</translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <source>Question %1</source>
        <translation>Pregunta %1</translation>
    </message>
    <message>
        <source>Question %1: %2</source>
        <translation>Pregunta %1: %2</translation>
    </message>
    <message>
        <source>your value</source>
        <translation>su valor</translation>
    </message>
    <message>
        <source>Question %1: your value</source>
        <translation>Pregunta %1: su valor</translation>
    </message>
    <message>
        <source>Question %1: the exogenous variable contributing most</source>
        <translation>Pregunta %1: la variable exógena que más contribuye</translation>
    </message>
    <message>
        <source>Why?</source>
        <translation>¿Por qué?</translation>
    </message>
    <message>
        <source>Why? Question %1</source>
        <translation>¿Por qué? Pregunta %1</translation>
    </message>
    <message>
        <source>Shows the contributions of the shocks to the results</source>
        <translation>Muestra las contribuciones de los choques a los resultados</translation>
    </message>
    <message>
        <source>Shows the equations of the variable in the solution</source>
        <translation>Muestra las ecuaciones de la variable en la solución</translation>
    </message>
    <message>
        <source>(choose a variable)</source>
        <translation>(elija una variable)</translation>
    </message>
    <message>
        <source>Solved with %1: answers given from now on are recorded as given after the solution. Check your answers.</source>
        <translation>Resuelto con %1: las respuestas que dé a partir de ahora se registran como dadas después de la solución. Compruebe sus respuestas.</translation>
    </message>
    <message>
        <source>Answer each question before you solve: answers given now are predictions. Then solve with %1 and check your answers.</source>
        <translation>Responda a cada pregunta antes de resolver: las respuestas que dé ahora son predicciones. Después resuelva con %1 y compruebe sus respuestas.</translation>
    </message>
    <message>
        <source>Solve the experiment with %1 first</source>
        <translation>Resuelva antes el experimento con %1</translation>
    </message>
    <message>
        <source>Not answered yet.</source>
        <translation>Aún sin responder.</translation>
    </message>
    <message>
        <source>Prediction: given before the solution.</source>
        <translation>Predicción: dada antes de la solución.</translation>
    </message>
    <message>
        <source>Given after the solution.</source>
        <translation>Dada después de la solución.</translation>
    </message>
    <message>
        <source>✔ Right. The model: %1</source>
        <translation>✔ Correcta. El modelo: %1</translation>
    </message>
    <message>
        <source>✘ Wrong. The model: %1</source>
        <translation>✘ Incorrecta. El modelo: %1</translation>
    </message>
    <message>
        <source>✘ Not answered. The model: %1</source>
        <translation>✘ Sin responder. El modelo: %1</translation>
    </message>
    <message>
        <source>%1 of %2 right; %3 of %4 predictions right.</source>
        <translation>%1 de %2 correctas; %3 de %4 predicciones correctas.</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>no contributions known</source>
        <translation>no se conocen las contribuciones</translation>
    </message>
    <message>
        <source>%1 contributes most (%2 of %3)</source>
        <translation>%1 es la que más contribuye (%2 de %3)</translation>
    </message>
    <message>
        <source> or </source>
        <translation> o </translation>
    </message>
    <message>
        <source> &quot;%1&quot; is not a number: type the value you expect, such as 2.5</source>
        <translation> &quot;%1&quot; no es un número: escriba el valor que espera, por ejemplo 2.5</translation>
    </message>
    <message>
        <source>Singular matrix</source>
        <translation>Matriz singular</translation>
    </message>
    <message>
        <source>Negative flow arose during computation</source>
        <translation>Apareció un flujo negativo durante el cálculo</translation>
    </message>
    <message>
        <source>The answers cannot be checked: the exercise&apos;s experiment cannot be solved as it stands (%1).</source>
        <translation>No se pueden comprobar las respuestas: el experimento del ejercicio no tiene solución tal como está (%1).</translation>
    </message>
</context>
<context>
    <name>TExperimentDoc</name>
    <message>
        <source>answer to %1</source>
        <translation>respuesta a %1</translation>
    </message>
    <message>
        <source>exercise %1</source>
        <translation>ejercicio %1</translation>
    </message>
    <message>
        <source>removing the exercise</source>
        <translation>eliminación del ejercicio</translation>
    </message>
    <message>
        <source>settings of the sensitivity analysis</source>
        <translation>ajustes del análisis de sensibilidad</translation>
    </message>
    <message>
        <source>method %1</source>
        <translation>método %1</translation>
    </message>
    <message>
        <source>edit data cell %1,%2 to %3</source>
        <translation>cambio de la celda %1,%2 de los datos a %3</translation>
    </message>
    <message>
        <source>exchange %1 and %2</source>
        <translation>intercambio de %1 y %2</translation>
    </message>
    <message>
        <source>shock %1 = %2</source>
        <translation>choque %1 = %2</translation>
    </message>
    <message>
        <source>title %1</source>
        <translation>título %1</translation>
    </message>
    <message>
        <source>solution %1</source>
        <translation>solución %1</translation>
    </message>
    <message>
        <source>move %1 left</source>
        <translation>traslado de %1 a la izquierda</translation>
    </message>
    <message>
        <source>move %1 right</source>
        <translation>traslado de %1 a la derecha</translation>
    </message>
    <message>
        <source>delete %1</source>
        <translation>borrado de %1</translation>
    </message>
</context>
<context>
    <name>TExperimentFiles</name>
    <message>
        <source>Save as Exercise</source>
        <translation>Guardar como ejercicio</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Sin título</translation>
    </message>
    <message>
        <source>The experiment %1 has changes that are not saved.<byte value="xd"/>
Save them?  Yes: save, No: discard them, Cancel: go back.</source>
        <translation>El experimento %1 tiene cambios sin guardar.<byte value="xd"/>
¿Guardarlos?  Sí: guardarlos, No: descartarlos, Cancelar: volver.</translation>
    </message>
    <message>
        <source>The file %1 cannot be opened:<byte value="xd"/>
%2<byte value="xd"/>
The open experiment is unchanged.</source>
        <translation>No se puede abrir el archivo %1:<byte value="xd"/>
%2<byte value="xd"/>
El experimento abierto no ha cambiado.</translation>
    </message>
    <message>
        <source>The experiment could not be saved to %1:<byte value="xd"/>
%2<byte value="xd"/>
Any earlier file of that name is unchanged.</source>
        <translation>No se ha podido guardar el experimento en %1:<byte value="xd"/>
%2<byte value="xd"/>
El archivo anterior con ese nombre, si lo había, no ha cambiado.</translation>
    </message>
    <message>
        <source>Save Experiment</source>
        <translation>Guardar experimento</translation>
    </message>
    <message>
        <source>Open Experiment</source>
        <translation>Abrir experimento</translation>
    </message>
    <message>
        <source>WinVELMAR experiments (*.kvx);;All files (*)</source>
        <translation>Experimentos de WinVELMAR (*.kvx);;Todos los archivos (*)</translation>
    </message>
</context>
<context>
    <name>TGridDelegate</name>
    <message>
        <source>Value</source>
        <translation>Valor</translation>
    </message>
</context>
<context>
    <name>TGridModel</name>
    <message>
        <source>blank</source>
        <translation>vacía</translation>
    </message>
    <message>
        <source>editable</source>
        <translation>editable</translation>
    </message>
</context>
<context>
    <name>TOutputCommands</name>
    <message>
        <source>CSV Files (*.csv)</source>
        <translation>Archivos CSV (*.csv)</translation>
    </message>
    <message>
        <source>WinVelmar Printout</source>
        <translation>Impresión de WinVelmar</translation>
    </message>
    <message>
        <source>Page too short: the printable area holds %1 lines of the printer font, a printout needs at least %2</source>
        <translation>Página demasiado corta: el área imprimible admite %1 líneas con la fuente de la impresora; una impresión necesita al menos %2</translation>
    </message>
    <message>
        <source>Cannot copy this page !</source>
        <translation>¡No se puede copiar esta página!</translation>
    </message>
    <message>
        <source>Error in Copy:</source>
        <translation>Error al copiar:</translation>
    </message>
    <message>
        <source>%1 already exists.<byte value="xd"/>
Do you want to replace it?</source>
        <translation>%1 ya existe.<byte value="xd"/>
¿Desea reemplazarlo?</translation>
    </message>
    <message>
        <source>Error in Save:</source>
        <translation>Error al guardar:</translation>
    </message>
    <message>
        <source>No printer is installed.<byte value="xd"/>
You can still print to a PDF file.</source>
        <translation>No hay ninguna impresora instalada.<byte value="xd"/>
Puede imprimir en un archivo PDF.</translation>
    </message>
    <message>
        <source>Error in Printing:</source>
        <translation>Error al imprimir:</translation>
    </message>
</context>
<context>
    <name>TPageControl</name>
    <message>
        <source>Pages</source>
        <translation>Páginas</translation>
    </message>
</context>
<context>
    <name>TRecovery</name>
    <message>
        <source>the folder cannot be made</source>
        <translation>no se puede crear la carpeta</translation>
    </message>
    <message>
        <source>the folder cannot be written</source>
        <translation>no se puede escribir en la carpeta</translation>
    </message>
    <message>
        <source>its lock cannot be taken</source>
        <translation>no se puede obtener su bloqueo</translation>
    </message>
</context>
<context>
    <name>TResultsChartView</name>
    <message>
        <source>Variables to chart</source>
        <translation>Variables del gráfico</translation>
    </message>
    <message>
        <source>Chart</source>
        <translation>Gráfico</translation>
    </message>
    <message>
        <source>What to chart</source>
        <translation>Qué mostrar en el gráfico</translation>
    </message>
    <message>
        <source>Solution to chart</source>
        <translation>Solución del gráfico</translation>
    </message>
    <message>
        <source>Show as &amp;table</source>
        <translation>Mostrar como &amp;tabla</translation>
    </message>
    <message>
        <source>Shows the numbers of the chart in a table</source>
        <translation>Muestra los números del gráfico en una tabla</translation>
    </message>
    <message>
        <source>Sho&amp;w:</source>
        <translation>M&amp;ostrar:</translation>
    </message>
    <message>
        <source>Sol&amp;ution:</source>
        <translation>Sol&amp;ución:</translation>
    </message>
    <message>
        <source>%1 chart; Show as table lists its numbers</source>
        <translation>Gráfico de %1; Mostrar como tabla enumera sus números</translation>
    </message>
    <message>
        <source>Variable of the convergence chart</source>
        <translation>Variable del gráfico de convergencia</translation>
    </message>
    <message>
        <source>The variable whose Euler results the convergence chart draws</source>
        <translation>La variable cuyos resultados de Euler dibuja el gráfico de convergencia</translation>
    </message>
    <message>
        <source>Variables</source>
        <translation>Variables</translation>
    </message>
    <message>
        <source>Shows or hides the list of variables beside the chart</source>
        <translation>Muestra u oculta la lista de variables junto al gráfico</translation>
    </message>
    <message>
        <source>%1: this variable does not change in this solution</source>
        <extracomment>Under the convergence chart&apos;s title, for a flat line at zero.</extracomment>
        <translation>%1: esta variable no cambia en esta solución</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Resultados</translation>
    </message>
    <message>
        <source>Decomposition</source>
        <translation>Descomposición</translation>
    </message>
    <message>
        <source>Convergence</source>
        <translation>Convergencia</translation>
    </message>
    <message>
        <source>Varia&amp;ble:</source>
        <translation>Va&amp;riable:</translation>
    </message>
    <message>
        <source>&amp;Variables</source>
        <translation>&amp;Variables</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>The title of the chart&apos;s table: &quot;Decomposition: Sim 1&quot;.</extracomment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Decomposition: no solution</source>
        <translation>Descomposición: no hay solución</translation>
    </message>
    <message>
        <source>Decomposition: not known for %1</source>
        <translation>Descomposición: desconocida para %1</translation>
    </message>
    <message>
        <source>Total (the result)</source>
        <translation>Total (el resultado)</translation>
    </message>
    <message>
        <source>%1 total = %2</source>
        <extracomment>A tooltip of the decomposition chart: &quot;cpi total = -1.234&quot;.</extracomment>
        <translation>%1 total = %2</translation>
    </message>
    <message>
        <source>Contributions of each shock</source>
        <translation>Contribuciones de cada choque</translation>
    </message>
    <message>
        <source>% change (delB: change)</source>
        <translation>var. % (delB: cambio)</translation>
    </message>
    <message>
        <source>Decomposition of %1</source>
        <translation>Descomposición de %1</translation>
    </message>
    <message>
        <source>Convergence: no solution</source>
        <translation>Convergencia: no hay solución</translation>
    </message>
    <message>
        <source>Convergence cannot be computed: %1</source>
        <translation>No se puede calcular la convergencia: %1</translation>
    </message>
    <message>
        <source>Euler</source>
        <translation>Euler</translation>
    </message>
    <message>
        <source>Extrapolated</source>
        <translation>Extrapolados</translation>
    </message>
    <message>
        <source>%1 steps: %2</source>
        <translation>%1 pasos: %2</translation>
    </message>
    <message>
        <source>extrapolated: %1</source>
        <translation>extrapolado: %1</translation>
    </message>
    <message>
        <source>1/n (n = number of Euler steps)</source>
        <translation>1/n (n = pasos de Euler)</translation>
    </message>
    <message>
        <source>Convergence: %1</source>
        <translation>Convergencia: %1</translation>
    </message>
    <message>
        <source>%1
%2 = %3 (exogenous)</source>
        <extracomment>A bar&apos;s tooltip: the solution (or shock), then &quot;cpi = -1.234&quot;.</extracomment>
        <translation>%1
%2 = %3 (exógena)</translation>
    </message>
    <message>
        <source>Hatched bars: exogenous values</source>
        <translation>Barras rayadas: valores exógenos</translation>
    </message>
</context>
<context>
    <name>TResultsPage</name>
    <message>
        <source>&amp;Equations of %1 in %2...</source>
        <extracomment>&quot;Equations of x(11)4 in Sim 1...&quot;: why a result changed.</extracomment>
        <translation>&amp;Ecuaciones de %1 en %2...</translation>
    </message>
    <message>
        <source>&amp;Move or delete %1...</source>
        <translation>&amp;Mover o borrar %1...</translation>
    </message>
    <message>
        <source>Shows each result minus the base&apos;s (percentage points)</source>
        <translation>Muestra cada resultado menos el de la base (puntos porcentuales)</translation>
    </message>
    <message>
        <source>Shows by how many per cent each level differs from the base&apos;s level</source>
        <translation>Muestra en qué porcentaje difiere cada nivel del nivel de la base</translation>
    </message>
    <message>
        <source>Ends the comparison: the results as they are</source>
        <translation>Termina la comparación: los resultados tal como son</translation>
    </message>
    <message>
        <source>Compared with %1 </source>
        <extracomment>The Results page&apos;s title while the solutions are compared with one of them.</extracomment>
        <translation>Comparado con %1 </translation>
    </message>
    <message>
        <source>Show the &amp;Values (end the comparison)</source>
        <translation>Mostrar los &amp;valores (terminar la comparación)</translation>
    </message>
    <message>
        <source>Compare &amp;with this solution</source>
        <translation>Comparar &amp;con esta solución</translation>
    </message>
    <message>
        <source>Shows the other solutions&apos; differences from %1</source>
        <translation>Muestra las diferencias de las demás soluciones respecto a %1</translation>
    </message>
    <message>
        <source>Results - Click Column Headings to Move or Delete </source>
        <translation>Resultados - Haga clic en los encabezados de columna para mover o borrar </translation>
    </message>
    <message>
        <source>Exogenous values are preceded by the &apos;#&apos; symbol.</source>
        <translation>Los valores exógenos van precedidos del símbolo &apos;#&apos;.</translation>
    </message>
    <message>
        <source>Ch&amp;art</source>
        <extracomment>The access key (Alt+A) differs from the menu bar&apos;s and from those of the comparison&apos;s buttons and the chart&apos;s controls.</extracomment>
        <translation>Grá&amp;fico</translation>
    </message>
    <message>
        <source>Shows the results as a bar chart beside the grid.</source>
        <translation>Muestra los resultados como gráfico de barras junto a la tabla.</translation>
    </message>
    <message>
        <source>Po&amp;ints</source>
        <extracomment>The access keys of Points, Per cent and Show Values differ from the menu bar&apos;s, Chart&apos;s and those of the chart&apos;s controls.</extracomment>
        <translation>Pu&amp;ntos</translation>
    </message>
    <message>
        <source>Per ce&amp;nt</source>
        <translation>Cam&amp;bio %</translation>
    </message>
    <message>
        <source>Show Va&amp;lues</source>
        <translation>Mostrar va&amp;lores</translation>
    </message>
    <message>
        <source>&amp;Contributions to %1...</source>
        <translation>Co&amp;ntribuciones a %1...</translation>
    </message>
    <message>
        <source>C&amp;onvergence of %1...</source>
        <translation>Conver&amp;gencia de %1...</translation>
    </message>
    <message>
        <source>You cannot delete the only solution.</source>
        <translation>No puede borrar la única solución.</translation>
    </message>
    <message>
        <source>SORRY - NO CAN DO !</source>
        <translation>LO SIENTO - NO ES POSIBLE</translation>
    </message>
</context>
<context>
    <name>TSDIAppForm</name>
    <message>
        <source>Your unsaved work is not being protected: its recovery copy cannot be kept in %1 (%2).<byte value="xd"/>
Should WinVELMAR not end normally, the changes made since the experiment was last saved would be lost. Save the experiment to keep them.</source>
        <translation>Su trabajo sin guardar no está protegido: su copia de recuperación no se puede guardar en %1 (%2).<byte value="xd"/>
Si WinVELMAR no terminara normalmente, se perderían los cambios hechos desde la última vez que se guardó el experimento. Guarde el experimento para conservarlos.</translation>
    </message>
    <message>
        <source>The recovery copy cannot be read:<byte value="xd"/>
%1</source>
        <translation>No se puede leer la copia de recuperación:<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>Exercise</source>
        <translation>Ejercicio</translation>
    </message>
    <message>
        <source>Exe&amp;rcise</source>
        <translation>E&amp;jercicio</translation>
    </message>
    <message>
        <source>Pose questions about the experiment, and answer them</source>
        <translation>Plantear preguntas sobre el experimento, y responderlas</translation>
    </message>
    <message>
        <source>&amp;Edit Exercise...</source>
        <translation>&amp;Editar ejercicio...</translation>
    </message>
    <message>
        <source>Write the exercise: its title, instructions, method, locks and questions</source>
        <translation>Escribir el ejercicio: su título, instrucciones, método, bloqueos y preguntas</translation>
    </message>
    <message>
        <source>Save as E&amp;xercise...</source>
        <translation>Guardar como e&amp;jercicio...</translation>
    </message>
    <message>
        <source>Save the exercise to hand out, without solutions and answers</source>
        <translation>Guardar el ejercicio para repartirlo, sin soluciones ni respuestas</translation>
    </message>
    <message>
        <source>&amp;Remove Exercise</source>
        <translation>&amp;Quitar ejercicio</translation>
    </message>
    <message>
        <source>Make the experiment a plain experiment again</source>
        <translation>Convertir de nuevo el experimento en un experimento normal</translation>
    </message>
    <message>
        <source>Exercise &amp;Panel</source>
        <translation>&amp;Panel del ejercicio</translation>
    </message>
    <message>
        <source>Show or hide the exercise beside the pages</source>
        <translation>Mostrar u ocultar el ejercicio junto a las páginas</translation>
    </message>
    <message>
        <source> The exercise locks the database: its cells cannot be changed.</source>
        <translation> El ejercicio bloquea la base de datos: sus celdas no se pueden cambiar.</translation>
    </message>
    <message>
        <source> The exercise locks the closure: no variables can be exchanged.</source>
        <translation> El ejercicio bloquea el cierre: no se pueden intercambiar variables.</translation>
    </message>
    <message>
        <source> The exercise locks the shocks: they cannot be changed.</source>
        <translation> El ejercicio bloquea los choques: no se pueden cambiar.</translation>
    </message>
    <message>
        <source>Results chart</source>
        <translation>Gráfico de resultados</translation>
    </message>
    <message>
        <source>the experiment</source>
        <translation>el experimento</translation>
    </message>
    <message>
        <source>the untitled experiment</source>
        <translation>el experimento sin título</translation>
    </message>
    <message>
        <source>the experiment &quot;%1&quot;</source>
        <translation>el experimento &quot;%1&quot;</translation>
    </message>
    <message>
        <source>WinVELMAR did not end normally when it last ran.<byte value="xd"/>
Restore %2 with the changes you made then (last kept %1)?</source>
        <translation>WinVELMAR no terminó normalmente la última vez que se ejecutó.<byte value="xd"/>
¿Restaurar %2 con los cambios que hizo entonces (guardados por última vez el %1)?</translation>
    </message>
    <message numerus="yes">
        <source>WinVELMAR did not end normally in %n sessions, which left recovery copies of their unsaved work.<byte value="xd"/>
Restore %3 as last kept %1 (copy %2 of %n)?<byte value="xd"/>
Yes: restore it (the other copies are kept for the next start). No: discard it. Cancel: keep every copy for the next start.</source>
        <translation>
            <numerusform>WinVELMAR no terminó normalmente en %n sesión, que dejó una copia de recuperación de su trabajo sin guardar.<byte value="xd"/>
¿Restaurar %3 tal como se guardó por última vez el %1 (copia %2 de %n)?<byte value="xd"/>
Sí: restaurarla (las demás copias se conservan para el próximo inicio). No: descartarla. Cancelar: conservar todas las copias para el próximo inicio.</numerusform>
            <numerusform>WinVELMAR no terminó normalmente en %n sesiones, que dejaron copias de recuperación de su trabajo sin guardar.<byte value="xd"/>
¿Restaurar %3 tal como se guardó por última vez el %1 (copia %2 de %n)?<byte value="xd"/>
Sí: restaurarla (las demás copias se conservan para el próximo inicio). No: descartarla. Cancelar: conservar todas las copias para el próximo inicio.</numerusform>
        </translation>
    </message>
    <message>
        <source>Warning: Editing caused negative values in Data Base<byte value="xd"/>
Please rectify immediately<byte value="xd"/>
Click Help button for further information<byte value="xd"/>
or OK button to return to Editing</source>
        <translation>Advertencia: la modificación ha producido valores negativos en la base de datos<byte value="xd"/>
Corríjalos inmediatamente<byte value="xd"/>
Pulse Ayuda para más información<byte value="xd"/>
o Aceptar para volver a la edición</translation>
    </message>
    <message>
        <source> Editing complete? - click again to confirm </source>
        <translation> ¿Ha terminado la edición? - haga clic de nuevo para confirmar </translation>
    </message>
    <message>
        <source>WinVELMAR - written by the WinVELMAR project</source>
        <translation>WinVELMAR - escrito por el proyecto WinVELMAR</translation>
    </message>
    <message>
        <source> Press F1 key for help</source>
        <translation> Pulse F1 para obtener ayuda</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <source>Print Current Screen</source>
        <translation>Imprimir la pantalla actual</translation>
    </message>
    <message>
        <source>&amp;Print Current Screen</source>
        <translation>&amp;Imprimir pantalla actual</translation>
    </message>
    <message>
        <source>Print &amp;Setup</source>
        <translation>&amp;Configurar impresora</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source>Save current screen to file</source>
        <translation>Guardar la pantalla actual en un archivo</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>Copy current screen to clipboard</source>
        <translation>Copiar la pantalla actual al portapapeles</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Ayuda</translation>
    </message>
    <message>
        <source>See help file</source>
        <translation>Ver la ayuda</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Contenido</translation>
    </message>
    <message>
        <source>Current &amp;Screen</source>
        <translation>&amp;Pantalla actual</translation>
    </message>
    <message>
        <source>PDF Book Chapter</source>
        <translation>Capítulo del libro (PDF)</translation>
    </message>
    <message>
        <source>PDF Equations</source>
        <translation>Ecuaciones (PDF)</translation>
    </message>
    <message>
        <source>PDF Variables</source>
        <translation>Variables (PDF)</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Acerca de</translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation>Acerca de &amp;Qt</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Exit application</source>
        <translation>Salir del programa</translation>
    </message>
    <message>
        <source>&amp;Experiment</source>
        <translation>E&amp;xperimento</translation>
    </message>
    <message>
        <source>Open, save and start experiments</source>
        <translation>Abrir, guardar y comenzar experimentos</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nuevo</translation>
    </message>
    <message>
        <source>Start again from the default database, closure and shocks</source>
        <translation>Volver a empezar con la base de datos, el cierre y los choques por defecto</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Abrir...</translation>
    </message>
    <message>
        <source>Open an experiment file</source>
        <translation>Abrir un archivo de experimento</translation>
    </message>
    <message>
        <source>Save the experiment with its solutions to its file</source>
        <translation>Guardar el experimento con sus soluciones en su archivo</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Guardar &amp;como...</translation>
    </message>
    <message>
        <source>Save the experiment to a new file</source>
        <translation>Guardar el experimento en un archivo nuevo</translation>
    </message>
    <message>
        <source>&amp;Recent Files</source>
        <translation>Archivos &amp;recientes</translation>
    </message>
    <message>
        <source>E&amp;dit</source>
        <translation>&amp;Edición</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Deshacer</translation>
    </message>
    <message>
        <source>Take back the last change</source>
        <translation>Deshacer el último cambio</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rehacer</translation>
    </message>
    <message>
        <source>Make the change taken back again</source>
        <translation>Volver a hacer el cambio deshecho</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>&amp;Deshacer %1</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>&amp;Rehacer %1</translation>
    </message>
    <message>
        <source> Fix negative flow before proceeding</source>
        <translation> Corrija el flujo negativo antes de continuar</translation>
    </message>
    <message>
        <source> You must solve the model before seeing that page</source>
        <translation> Debe resolver el modelo antes de ver esa página</translation>
    </message>
    <message>
        <source>  WORKING - PLEASE WAIT A MOMENT.... </source>
        <translation>  TRABAJANDO - ESPERE UN MOMENTO.... </translation>
    </message>
</context>
<context>
    <name>TSensitivityChart</name>
    <message>
        <source>Variables in the chart</source>
        <translation>Variables del gráfico</translation>
    </message>
    <message>
        <source>Whiskers</source>
        <translation>Bigotes</translation>
    </message>
    <message>
        <source>Normal 95% interval (mean ± 1.96 SD)</source>
        <translation>Intervalo normal del 95% (media ± 1.96 DE)</translation>
    </message>
    <message>
        <source>Chebyshev 95% interval (mean ± 4.47 SD)</source>
        <translation>Intervalo de Chebyshev del 95% (media ± 4.47 DE)</translation>
    </message>
    <message>
        <source>&amp;Whiskers:</source>
        <translation>&amp;Bigotes:</translation>
    </message>
    <message>
        <source>Sensitivity chart</source>
        <translation>Gráfico de sensibilidad</translation>
    </message>
    <message>
        <source>No point of the analysis could be solved</source>
        <translation>No se pudo resolver ningún punto del análisis</translation>
    </message>
    <message>
        <source>Mean ± SD (box) and 95% interval (whiskers)</source>
        <translation>Media ± DE (caja) e intervalo del 95% (bigotes)</translation>
    </message>
    <message>
        <source>Point result</source>
        <translation>Resultado puntual</translation>
    </message>
    <message>
        <source>%1: mean %2, SD %3, interval %4 to %5, point result %6</source>
        <translation>%1: media %2, DE %3, intervalo de %4 a %5, resultado puntual %6</translation>
    </message>
    <message>
        <source>% change (delB: change)</source>
        <translation>var. % (delB: cambio)</translation>
    </message>
    <message>
        <source>%1: mean %2, SD %3
95% interval %4 to %5
point result %6</source>
        <translation>%1: media %2, DE %3
intervalo del 95% de %4 a %5
resultado puntual %6</translation>
    </message>
    <message>
        <source>Sensitivity: mean, SD and normal 95% interval</source>
        <translation>Sensibilidad: media, DE e intervalo normal del 95%</translation>
    </message>
    <message>
        <source>Sensitivity: mean, SD and Chebyshev 95% interval</source>
        <translation>Sensibilidad: media, DE e intervalo de Chebyshev del 95%</translation>
    </message>
    <message>
        <source>No variable chosen</source>
        <translation>Ninguna variable elegida</translation>
    </message>
</context>
<context>
    <name>TSensitivityDialog</name>
    <message>
        <source>Sensitivity Analysis</source>
        <translation>Análisis de sensibilidad</translation>
    </message>
    <message>
        <source>How sure is a result? Check the inputs that are not known exactly and type the low and high values each may take; the experiment is solved at points between them.</source>
        <translation>¿Qué seguridad tiene un resultado? Marque los datos que no se conocen con exactitud y escriba el valor mínimo y el máximo que puede tomar cada uno; el experimento se resuelve en puntos entre ellos.</translation>
    </message>
    <message>
        <source>Inputs that vary</source>
        <translation>Datos que varían</translation>
    </message>
    <message>
        <source>Check an input to let it vary, and type its low and high values</source>
        <translation>Marque un dato para que varíe y escriba su valor mínimo y su valor máximo</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Dato</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Mínimo</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Máximo</translation>
    </message>
    <message>
        <source>&amp;Inputs that vary:</source>
        <translation>&amp;Datos que varían:</translation>
    </message>
    <message>
        <source>%1  %2</source>
        <translation>%1  %2</translation>
    </message>
    <message>
        <source>Distribution</source>
        <translation>Distribución</translation>
    </message>
    <message>
        <source>Uniform</source>
        <translation>Uniforme</translation>
    </message>
    <message>
        <source>Triangular (symmetric)</source>
        <translation>Triangular (simétrica)</translation>
    </message>
    <message>
        <source>&amp;Distribution:</source>
        <translation>Dis&amp;tribución:</translation>
    </message>
    <message>
        <source>I&amp;ndependently</source>
        <translation>I&amp;ndependientemente</translation>
    </message>
    <message>
        <source>All &amp;together (one draw moves all)</source>
        <translation>Todos &amp;juntos (un sorteo los mueve todos)</translation>
    </message>
    <message>
        <source>&amp;Stroud&apos;s rule (2 solves per input)</source>
        <translation>Regla de &amp;Stroud (2 resoluciones por dato)</translation>
    </message>
    <message>
        <source>&amp;Monte Carlo</source>
        <translation>&amp;Monte Carlo</translation>
    </message>
    <message>
        <source>Draws</source>
        <translation>Sorteos</translation>
    </message>
    <message>
        <source>Dra&amp;ws:</source>
        <translation>So&amp;rteos:</translation>
    </message>
    <message>
        <source>Seed</source>
        <translation>Semilla</translation>
    </message>
    <message>
        <source>S&amp;eed:</source>
        <translation>S&amp;emilla:</translation>
    </message>
    <message>
        <source>Method</source>
        <translation>Método</translation>
    </message>
    <message>
        <source>Meth&amp;od:</source>
        <translation>Mét&amp;odo:</translation>
    </message>
    <message>
        <source>Rule:</source>
        <translation>Regla:</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>Calc&amp;ular</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Calcular</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Ayuda</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>The low value of %1 is not a number.</source>
        <translation>El valor mínimo de %1 no es un número.</translation>
    </message>
    <message>
        <source>The high value of %1 is not a number.</source>
        <translation>El valor máximo de %1 no es un número.</translation>
    </message>
    <message>
        <source>The values of %1 lie from %2 to %3.</source>
        <translation>Los valores de %1 van de %2 a %3.</translation>
    </message>
    <message>
        <source>The low value of %1 must be below its high value.</source>
        <translation>El valor mínimo de %1 debe ser menor que su valor máximo.</translation>
    </message>
    <message>
        <source>Check at least one input that varies.</source>
        <translation>Marque al menos un dato que varíe.</translation>
    </message>
    <message>
        <source>Singular matrix</source>
        <translation>Matriz singular</translation>
    </message>
    <message>
        <source>Negative flow arose during computation</source>
        <translation>Apareció un flujo negativo durante el cálculo</translation>
    </message>
    <message>
        <source> Sensitivity analysis cancelled</source>
        <translation> Análisis de sensibilidad cancelado</translation>
    </message>
</context>
<context>
    <name>TSensitivityRun</name>
    <message>
        <source>Solving the experiment at %1 points...</source>
        <translation>Resolviendo el experimento en %1 puntos...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Sensitivity Analysis</source>
        <translation>Análisis de sensibilidad</translation>
    </message>
    <message>
        <source>Progress of the sensitivity analysis</source>
        <translation>Progreso del análisis de sensibilidad</translation>
    </message>
</context>
<context>
    <name>TSensitivityWindow</name>
    <message>
        <source>Monte Carlo with %1 draws (seed %2)</source>
        <translation>Monte Carlo con %1 sorteos (semilla %2)</translation>
    </message>
    <message>
        <source>triangular distribution</source>
        <translation>distribución triangular</translation>
    </message>
    <message>
        <source>uniform distribution</source>
        <translation>distribución uniforme</translation>
    </message>
    <message>
        <source>together</source>
        <translation>juntos</translation>
    </message>
    <message>
        <source>independently</source>
        <translation>independientemente</translation>
    </message>
    <message>
        <source>negative flow in the database</source>
        <translation>flujo negativo en la base de datos</translation>
    </message>
    <message>
        <source>undefined coefficients</source>
        <translation>coeficientes indefinidos</translation>
    </message>
    <message>
        <source>singular matrix</source>
        <translation>matriz singular</translation>
    </message>
    <message>
        <source>negative flow during computation</source>
        <translation>flujo negativo durante el cálculo</translation>
    </message>
    <message>
        <source>floating-point error</source>
        <translation>error de coma flotante</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>The statistics leave the failed solves out (%1).</source>
        <translation>Las estadísticas no incluyen las resoluciones fallidas (%1).</translation>
    </message>
    <message>
        <source>Sensitivity of the results</source>
        <translation>Sensibilidad de los resultados</translation>
    </message>
    <message>
        <source>Each variable&apos;s point result, mean, standard deviation and 95% intervals</source>
        <translation>Resultado puntual, media, desviación estándar e intervalos del 95% de cada variable</translation>
    </message>
    <message>
        <source>What the analysis did</source>
        <translation>Qué hizo el análisis</translation>
    </message>
    <message>
        <source>1 solve</source>
        <translation>1 resolución</translation>
    </message>
    <message numerus="yes">
        <source>%n solves</source>
        <translation>
            <numerusform>%n resolución</numerusform>
            <numerusform>%n resoluciones</numerusform>
        </translation>
    </message>
    <message>
        <source>1 input varying %1</source>
        <translation>1 dato que varía %1</translation>
    </message>
    <message numerus="yes">
        <source>%n inputs varying %1</source>
        <translation>
            <numerusform>%n dato que varía %1</numerusform>
            <numerusform>%n datos que varían %1</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 over %2 (%3), %4: %5, %6 failed.</source>
        <translation>%1 sobre %2 (%3), %4: %5, %6 fallidas.</translation>
    </message>
    <message>
        <source>Sensitivity, %1: %2, %3 failed</source>
        <translation>Sensibilidad, %1: %2, %3 fallidas</translation>
    </message>
</context>
<context>
    <name>TShocksPage</name>
    <message>
        <source>Click on exogenous value to change it.</source>
        <translation>Haga clic en un valor exógeno para cambiarlo.</translation>
    </message>
</context>
<context>
    <name>TSolvePage</name>
    <message>
        <source>The experiment title takes no control characters; each became a space</source>
        <translation>El título del experimento no admite caracteres de control; cada uno se ha convertido en un espacio</translation>
    </message>
    <message>
        <source>Se&amp;nsitivity...</source>
        <translation>Se&amp;nsibilidad...</translation>
    </message>
    <message>
        <source>Sensitivity</source>
        <translation>Sensibilidad</translation>
    </message>
    <message>
        <source> How sure is a result: solve the experiment over ranges of its shocks and data</source>
        <translation> Qué seguridad tiene un resultado: resolver el experimento sobre intervalos de sus choques y datos</translation>
    </message>
    <message>
        <source>Experiment Title</source>
        <translation>Título del experimento</translation>
    </message>
    <message>
        <source>%1 letters at most</source>
        <translation>%1 letras como máximo</translation>
    </message>
    <message>
        <source>Choose a solution method and click &apos;Solve&apos;.</source>
        <translation>Elija un método de solución y haga clic en &apos;Resolver&apos;.</translation>
    </message>
    <message>
        <source>S&amp;olve</source>
        <extracomment>The access key (Alt+O) differs from the menu bar&apos;s, Sensitivity&apos;s and the methods&apos; (their figures).</extracomment>
        <translation>Res&amp;olver</translation>
    </message>
    <message>
        <source> Click to start solution process</source>
        <translation> Haga clic para empezar la resolución</translation>
    </message>
    <message>
        <source>Experiment Title (%1 letters max.)</source>
        <translation>Título del experimento (%1 letras como máximo)</translation>
    </message>
    <message>
        <source> Enter experiment title here</source>
        <translation> Escriba aquí el título del experimento</translation>
    </message>
    <message>
        <source>The experiment title takes at most %1 characters</source>
        <translation>El título del experimento admite como máximo %1 caracteres</translation>
    </message>
    <message>
        <source>You must delete one or more solutions before making more.<byte value="xd"/>
Go to Results page and click at top of column to delete it.</source>
        <translation>Debe borrar una o más soluciones antes de calcular otras.<byte value="xd"/>
Vaya a la página Resultados y haga clic en la parte superior de una columna para borrarla.</translation>
    </message>
    <message>
        <source>Singular matrix</source>
        <translation>Matriz singular</translation>
    </message>
    <message>
        <source>Negative flow arose during computation</source>
        <translation>Apareció un flujo negativo durante el cálculo</translation>
    </message>
    <message>
        <source>Computation Successful<byte value="xd"/>
New Solution stored as &quot;%1&quot;</source>
        <extracomment>%1 the new solution&apos;s title, as the student typed it.</extracomment>
        <translation>Cálculo correcto<byte value="xd"/>
Nueva solución guardada como &quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1<byte value="xd"/>
<byte value="xd"/>
The results are unreliable: %2.</source>
        <extracomment>%1 the message of a solve that succeeded, %2 why its results are unreliable.</extracomment>
        <translation>%1<byte value="xd"/>
<byte value="xd"/>
Los resultados no son fiables: %2.</translation>
    </message>
</context>
<context>
    <name>TTableDialog</name>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Imprimir...</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Guardar...</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
</context>
<context>
    <name>TTableauPage</name>
    <message>
        <source>Click an equation&apos;s number to see the equation with its terms</source>
        <translation>Haga clic en el número de una ecuación para ver la ecuación con sus términos</translation>
    </message>
    <message>
        <source>E&amp;quation %1: %2...</source>
        <extracomment>&quot;Equation 5: Export demand for good 1...&quot;</extracomment>
        <translation>E&amp;cuación %1: %2...</translation>
    </message>
    <message>
        <source>&amp;Equations of %1...</source>
        <translation>&amp;Ecuaciones de %1...</translation>
    </message>
    <message>
        <source>Coefficient Matrix</source>
        <translation>Matriz de coeficientes</translation>
    </message>
    <message>
        <source>Use the scrollbars to move through the table</source>
        <translation>Use las barras de desplazamiento para recorrer la tabla</translation>
    </message>
</context>
<context>
    <name>TWelcomePage</name>
    <message>
        <source>Welcome</source>
        <translation>Bienvenida</translation>
    </message>
    <message>
        <source>WinVELMAR solves KV, a miniature computable general equilibrium model with two commodities, each available from domestic production and from imports, two industries, two primary factors (labour and capital), households and exports. The KV model is described in Chapter 2 of the WinVELMAR book (the WinVELMAR project, 2026). [PDF available from Help menu]</source>
        <translation>WinVELMAR resuelve KV, un modelo de equilibrio general computable en miniatura con dos bienes, cada uno disponible de la producción nacional y de las importaciones, dos industrias, dos factores primarios (trabajo y capital), los hogares y las exportaciones. El modelo KV se describe en el capítulo 2 del libro de WinVELMAR (el proyecto WinVELMAR, 2026). [PDF disponible en el menú Ayuda]</translation>
    </message>
    <message>
        <source>You are on the first of eight &quot;pages&quot;. Use the tab index below to switch pages. The pages are arranged in the order in which they are typically used:</source>
        <translation>Está en la primera de ocho &quot;páginas&quot;. Use las pestañas de abajo para cambiar de página. Las páginas están ordenadas en el orden en que se suelen usar:</translation>
    </message>
    <message>
        <source>The DATA page displays the input-output table which defines the initial equilibrium for the model. Although not usually necessary, you can modify this initial data.</source>
        <translation>La página DATOS muestra la tabla input-output que define el equilibrio inicial del modelo. Aunque no suele ser necesario, puede modificar estos datos iniciales.</translation>
    </message>
    <message>
        <source>The TABLEAU page shows coefficients for the percentage-change equations of the model. The coefficients are calculated from the flows shown on the DATA page.</source>
        <translation>La página COEFICIENTES muestra los coeficientes de las ecuaciones en variaciones porcentuales del modelo. Los coeficientes se calculan a partir de los flujos de la página DATOS.</translation>
    </message>
    <message>
        <source>The CLOSURE page shows lists of exogenous and endogenous variables. Modify the default closure by exchanging variables between these lists.</source>
        <translation>La página CIERRE muestra las listas de variables exógenas y endógenas. Modifique el cierre por defecto intercambiando variables entre estas listas.</translation>
    </message>
    <message>
        <source>The SHOCKS page allows you to set percentage-change values for exogenous variables.</source>
        <translation>La página CHOQUES le permite fijar variaciones porcentuales de las variables exógenas.</translation>
    </message>
    <message>
        <source>The SOLVE page allows you to solve the model using one of several solution methods.</source>
        <translation>La página RESOLVER le permite resolver el modelo con uno de varios métodos de solución.</translation>
    </message>
    <message>
        <source>The RESULTS page shows results of simulations. You can store up to 6 sets of results. They may be printed, saved to file, or copied to the Clipboard.</source>
        <translation>La página RESULTADOS muestra los resultados de las simulaciones. Puede guardar hasta 6 conjuntos de resultados. Se pueden imprimir, guardar en un archivo o copiar al portapapeles.</translation>
    </message>
    <message>
        <source>The UPDATED DATA page shows how the original input-output table would appear if updated using the results from the most recently computed solution.</source>
        <translation>La página DATOS ACTUALIZADOS muestra cómo quedaría la tabla input-output original actualizada con los resultados de la última solución calculada.</translation>
    </message>
    <message>
        <source>Use the Help menu item for further information, or press the F1 function key at any time.</source>
        <translation>Use el menú Ayuda para más información, o pulse la tecla de función F1 en cualquier momento.</translation>
    </message>
</context>
<context>
    <name>TxrAboutBox</name>
    <message>
        <source>Licence: GNU GPL version 3 or later (GPL-3.0-or-later), without any warranty</source>
        <translation>Licencia: GNU GPL versión 3 o posterior (GPL-3.0-or-later), sin ninguna garantía</translation>
    </message>
    <message>
        <source> About %1</source>
        <translation> Acerca de %1</translation>
    </message>
    <message>
        <source>Written and maintained by</source>
        <translation>Escrito y mantenido por</translation>
    </message>
    <message>
        <source>The WinVELMAR project</source>
        <translation>El proyecto WinVELMAR</translation>
    </message>
    <message>
        <source>Teaching software for applied economic modelling</source>
        <translation>Programa docente de modelización económica aplicada</translation>
    </message>
    <message>
        <source>Language: %1</source>
        <translation>Idioma: %1</translation>
    </message>
    <message>
        <source>File: %1</source>
        <translation>Archivo: %1</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;yuda</translation>
    </message>
    <message>
        <source>&amp;Diagnostics</source>
        <translation>&amp;Diagnóstico</translation>
    </message>
    <message>
        <source>Please wait</source>
        <translation>Espere, por favor</translation>
    </message>
    <message>
        <source>Could not launch %1</source>
        <translation>No se pudo abrir %1</translation>
    </message>
    <message>
        <source>Version %1,  %2</source>
        <translation>Versión %1,  %2</translation>
    </message>
</context>
<context>
    <name>TxrDiagForm</name>
    <message>
        <source> Diagnostics</source>
        <translation> Diagnóstico</translation>
    </message>
    <message>
        <source>If you would like to report a problem, please copy the contents of the memo below into your email describing the problem, or save the contents as a file and attach it.</source>
        <translation>Si desea informar de un problema, copie el contenido del cuadro de abajo en el correo en que lo describe, o guárdelo en un archivo y adjúntelo.</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source> Save Diagnostic File</source>
        <translation> Guardar el archivo de diagnóstico</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Archivos de texto (*.txt)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Todos los archivos (*)</translation>
    </message>
</context>
<context>
    <name>TxtFile</name>
    <message>
        <source>Cannot create file %1</source>
        <translation>No se puede crear el archivo %1</translation>
    </message>
    <message>
        <source>Cannot close file</source>
        <translation>No se puede cerrar el archivo</translation>
    </message>
</context>
<context>
    <name>kv</name>
    <message>
        <source>Almost nothing in this closure fixes %1: it can take any value while breaking the equations only very slightly.</source>
        <translation>Casi nada en este cierre determina %1: puede tomar cualquier valor incumpliendo las ecuaciones solo muy levemente.</translation>
    </message>
    <message>
        <source>Nothing in this closure fixes %1: it can take any value without breaking any equation.</source>
        <translation>Nada en este cierre determina %1: puede tomar cualquier valor sin incumplir ninguna ecuación.</translation>
    </message>
    <message>
        <source>Almost nothing in this closure fixes the price level: %1 can all rise by the same percentage while breaking the equations only very slightly.</source>
        <translation>Casi nada en este cierre determina el nivel de precios: %1 pueden subir todos en el mismo porcentaje incumpliendo las ecuaciones solo muy levemente.</translation>
    </message>
    <message>
        <source>Nothing in this closure fixes the price level: %1 can all rise by the same percentage without breaking any equation.</source>
        <translation>Nada en este cierre determina el nivel de precios: %1 pueden subir todos en el mismo porcentaje sin incumplir ninguna ecuación.</translation>
    </message>
    <message>
        <source>Almost nothing in this closure fixes the common level of %1: they can all rise by the same percentage while breaking the equations only very slightly.</source>
        <translation>Casi nada en este cierre determina el nivel común de %1: pueden subir todos en el mismo porcentaje incumpliendo las ecuaciones solo muy levemente.</translation>
    </message>
    <message>
        <source>Nothing in this closure fixes the common level of %1: they can all rise by the same percentage without breaking any equation.</source>
        <translation>Nada en este cierre determina el nivel común de %1: pueden subir todos en el mismo porcentaje sin incumplir ninguna ecuación.</translation>
    </message>
    <message>
        <source>Almost nothing in this closure fixes %1: they can change together, in the proportions %2, while breaking the equations only very slightly.</source>
        <translation>Casi nada en este cierre determina %1: pueden variar juntos, en las proporciones %2, incumpliendo las ecuaciones solo muy levemente.</translation>
    </message>
    <message>
        <source>Nothing in this closure fixes %1: they can change together, in the proportions %2, without breaking any equation.</source>
        <translation>Nada en este cierre determina %1: pueden variar juntos, en las proporciones %2, sin incumplir ninguna ecuación.</translation>
    </message>
    <message>
        <source>Equation %1 contains no endogenous variable.</source>
        <translation>La ecuación %1 no contiene ninguna variable endógena.</translation>
    </message>
    <message>
        <source>Equation %1 contains no endogenous variable: it fixes the exogenous %2 at 0.</source>
        <translation>La ecuación %1 no contiene ninguna variable endógena: fija la variable exógena %2 en 0.</translation>
    </message>
    <message>
        <source>Equation %1 contains no endogenous variable: it ties the exogenous %2 together.</source>
        <translation>La ecuación %1 no contiene ninguna variable endógena: liga entre sí las variables exógenas %2.</translation>
    </message>
    <message>
        <source>This closure can be solved, but its results are unreliable: %1.</source>
        <translation>Este cierre tiene solución, pero sus resultados no son fiables: %1.</translation>
    </message>
    <message>
        <source>No single exchange makes this closure reliable: it needs at least %1 exchanges, one for each of the combinations above.</source>
        <translation>Ningún intercambio por sí solo hace fiable este cierre: hacen falta al menos %1 intercambios, uno por cada una de las combinaciones anteriores.</translation>
    </message>
    <message>
        <source>No single exchange makes this closure solvable: it needs at least %1 exchanges, one for each of the combinations above.</source>
        <translation>Ningún intercambio por sí solo hace resoluble este cierre: hacen falta al menos %1 intercambios, uno por cada una de las combinaciones anteriores.</translation>
    </message>
    <message>
        <source>No single exchange makes this closure reliable.</source>
        <translation>Ningún intercambio por sí solo hace fiable este cierre.</translation>
    </message>
    <message>
        <source>No single exchange makes this closure solvable.</source>
        <translation>Ningún intercambio por sí solo hace resoluble este cierre.</translation>
    </message>
    <message>
        <source>For example, exchanging %1 with %2 makes the closure reliable.</source>
        <translation>Por ejemplo, intercambiar %1 por %2 hace fiable el cierre.</translation>
    </message>
    <message>
        <source>For example, exchanging %1 with %2 makes the closure solvable.</source>
        <translation>Por ejemplo, intercambiar %1 por %2 hace resoluble el cierre.</translation>
    </message>
    <message>
        <source>Make one of them exogenous and %1 endogenous, for example by exchanging %2 with %3.</source>
        <translation>Haga exógena una de ellas y endógena %1, por ejemplo intercambiando %2 por %3.</translation>
    </message>
    <message>
        <source>Make one of them exogenous, for example by exchanging %1 with %2.</source>
        <translation>Haga exógena una de ellas, por ejemplo intercambiando %1 por %2.</translation>
    </message>
    <message>
        <source>its equations are nearly dependent (condition estimate %1)</source>
        <translation>sus ecuaciones son casi dependientes (número de condición estimado: %1)</translation>
    </message>
    <message>
        <source>beyond any bound</source>
        <translation>ilimitado</translation>
    </message>
    <message>
        <source>Domestic 1</source>
        <translation>Nacional 1</translation>
    </message>
    <message>
        <source>goods 2</source>
        <translation>ídem 2</translation>
    </message>
    <message>
        <source>Imported 1</source>
        <translation>Importado 1</translation>
    </message>
    <message>
        <source>Labour</source>
        <translation>Trabajo</translation>
    </message>
    <message>
        <source>Capital</source>
        <translation>Capital</translation>
    </message>
    <message>
        <source>Totals</source>
        <translation>Totales</translation>
    </message>
    <message>
        <source>Make</source>
        <translation>Matriz de</translation>
    </message>
    <message>
        <source>matrix</source>
        <translation>producción</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Subvenciones</translation>
    </message>
    <message>
        <source>subsidies</source>
        <translation>a la export.</translation>
    </message>
    <message>
        <source>Ind. 1</source>
        <translation>Ind. 1</translation>
    </message>
    <message>
        <source>Ind. 2</source>
        <translation>Ind. 2</translation>
    </message>
    <message>
        <source>Households</source>
        <translation>Hogares</translation>
    </message>
    <message>
        <source>Exports</source>
        <translation>Exportaciones</translation>
    </message>
    <message>
        <source>(Duty)</source>
        <translation>(Arancel)</translation>
    </message>
    <message>
        <source>Row totals</source>
        <translation>Total de fila</translation>
    </message>
    <message>
        <source>Domestic 2</source>
        <translation>Nacional 2</translation>
    </message>
    <message>
        <source>Imported 2</source>
        <translation>Importado 2</translation>
    </message>
    <message>
        <source>Make matrix good 1</source>
        <translation>Matriz de producción, bien 1</translation>
    </message>
    <message>
        <source>Make matrix good 2</source>
        <translation>Matriz de producción, bien 2</translation>
    </message>
    <message>
        <source>%1 would be 0</source>
        <translation>%1 sería 0</translation>
    </message>
    <message>
        <source>%1 would add up to 0</source>
        <translation>%1 sumarían 0</translation>
    </message>
    <message>
        <source>%1 would both be 0</source>
        <translation>%1 serían ambos 0</translation>
    </message>
    <message>
        <source>%1 would all be 0</source>
        <translation>%1 serían todos 0</translation>
    </message>
    <message>
        <source>%1 and %2 of %3</source>
        <translation>%1 y %2 de %3</translation>
    </message>
    <message>
        <source>Industry %1 would use no good %2 at all: its input shares are undefined</source>
        <translation>La industria %1 no usaría nada del bien %2: sus participaciones de insumos quedan indefinidas</translation>
    </message>
    <message>
        <source>%1. %2.</source>
        <translation>%1. %2.</translation>
    </message>
    <message>
        <source>Export subsidy of good %1</source>
        <translation>Subvención a la exportación del bien %1</translation>
    </message>
    <message>
        <source>Export elasticity of good %1</source>
        <translation>Elasticidad de exportación del bien %1</translation>
    </message>
    <message>
        <source>Export block of good %1, %2</source>
        <translation>Bloque de exportación del bien %1, %2</translation>
    </message>
    <message>
        <source>Totals of Ind. 1</source>
        <translation>Totales de Ind. 1</translation>
    </message>
    <message>
        <source>Industry 1 would have no costs at all: its cost shares are undefined</source>
        <translation>La industria 1 no tendría ningún coste: sus participaciones en los costes quedan indefinidas</translation>
    </message>
    <message>
        <source>Totals of Ind. 2</source>
        <translation>Totales de Ind. 2</translation>
    </message>
    <message>
        <source>Industry 2 would have no costs at all: its cost shares are undefined</source>
        <translation>La industria 2 no tendría ningún coste: sus participaciones en los costes quedan indefinidas</translation>
    </message>
    <message>
        <source>Row totals of Domestic 1</source>
        <translation>Total de fila de Nacional 1</translation>
    </message>
    <message>
        <source>Domestic good 1 would have no sales at all: its sales shares are undefined</source>
        <translation>El bien nacional 1 no tendría ninguna venta: sus participaciones en las ventas quedan indefinidas</translation>
    </message>
    <message>
        <source>Row totals of Domestic 2</source>
        <translation>Total de fila de Nacional 2</translation>
    </message>
    <message>
        <source>Domestic good 2 would have no sales at all: its sales shares are undefined</source>
        <translation>El bien nacional 2 no tendría ninguna venta: sus participaciones en las ventas quedan indefinidas</translation>
    </message>
    <message>
        <source>Row totals of Imported 1 and Imported 2</source>
        <translation>Total de fila de Importado 1 e Importado 2</translation>
    </message>
    <message>
        <source>There would be no imports at all: the import shares are undefined</source>
        <translation>No habría ninguna importación: las participaciones de las importaciones quedan indefinidas</translation>
    </message>
    <message>
        <source>Imported 1 of Ind. 1, Ind. 2 and Households</source>
        <translation>Importado 1 de Ind. 1, Ind. 2 y Hogares</translation>
    </message>
    <message>
        <source>Nobody would buy imported good 1: its purchase shares are undefined</source>
        <translation>Nadie compraría el bien importado 1: sus participaciones en las compras quedan indefinidas</translation>
    </message>
    <message>
        <source>Imported 2 of Ind. 1, Ind. 2 and Households</source>
        <translation>Importado 2 de Ind. 1, Ind. 2 y Hogares</translation>
    </message>
    <message>
        <source>Nobody would buy imported good 2: its purchase shares are undefined</source>
        <translation>Nadie compraría el bien importado 2: sus participaciones en las compras quedan indefinidas</translation>
    </message>
    <message>
        <source>Exports of Domestic 1 and Domestic 2 with their export subsidies</source>
        <translation>Exportaciones de Nacional 1 y Nacional 2 con sus subvenciones a la exportación</translation>
    </message>
    <message>
        <source>There would be no exports at all: the export shares are undefined</source>
        <translation>No habría ninguna exportación: las participaciones de las exportaciones quedan indefinidas</translation>
    </message>
    <message>
        <source>Johansen (1-step)</source>
        <translation>Johansen (1 paso)</translation>
    </message>
    <message>
        <source>Euler 4-step</source>
        <translation>Euler 4 pasos</translation>
    </message>
    <message>
        <source>Euler 16-step</source>
        <translation>Euler 16 pasos</translation>
    </message>
    <message>
        <source>Euler 2-4-8 extrapolation</source>
        <translation>Extrapolación de Euler 2-4-8</translation>
    </message>
    <message>
        <source>Euler 8-16-32 extrapolation</source>
        <translation>Extrapolación de Euler 8-16-32</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 y %2</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <translation>%1 o %2</translation>
    </message>
    <message>
        <source>H&apos;hold demand, dom. good 1</source>
        <translation>Demanda hogares, bien nac. 1</translation>
    </message>
    <message>
        <source>H&apos;hold demand, imp. good 1</source>
        <translation>Demanda hogares, bien imp. 1</translation>
    </message>
    <message>
        <source>H&apos;hold demand, dom. good 2</source>
        <translation>Demanda hogares, bien nac. 2</translation>
    </message>
    <message>
        <source>H&apos;hold demand, imp. good 2</source>
        <translation>Demanda hogares, bien imp. 2</translation>
    </message>
    <message>
        <source>Household expenditure level</source>
        <translation>Nivel de gasto de los hogares</translation>
    </message>
    <message>
        <source>Price of domestic good 1, $A</source>
        <translation>Precio del bien nacional 1, $A</translation>
    </message>
    <message>
        <source>Price of imported good 1, $A</source>
        <translation>Precio del bien importado 1, $A</translation>
    </message>
    <message>
        <source>Price of domestic good 2, $A</source>
        <translation>Precio del bien nacional 2, $A</translation>
    </message>
    <message>
        <source>Price of imported good 2, $A</source>
        <translation>Precio del bien importado 2, $A</translation>
    </message>
    <message>
        <source>Price of domestic good 1, $US</source>
        <translation>Precio del bien nacional 1, $US</translation>
    </message>
    <message>
        <source>Price of domestic good 2, $US</source>
        <translation>Precio del bien nacional 2, $US</translation>
    </message>
    <message>
        <source>Price of imported good 1, $US</source>
        <translation>Precio del bien importado 1, $US</translation>
    </message>
    <message>
        <source>Price of imported good 2, $US</source>
        <translation>Precio del bien importado 2, $US</translation>
    </message>
    <message>
        <source>Exports of good 1</source>
        <translation>Exportaciones del bien 1</translation>
    </message>
    <message>
        <source>Exports of good 2</source>
        <translation>Exportaciones del bien 2</translation>
    </message>
    <message>
        <source>Shift in foreign demand, good 1</source>
        <translation>Desplazamiento de la demanda externa, bien 1</translation>
    </message>
    <message>
        <source>Shift in foreign demand, good 2</source>
        <translation>Desplazamiento de la demanda externa, bien 2</translation>
    </message>
    <message>
        <source>Industry 1 activity level</source>
        <translation>Nivel de actividad de la industria 1</translation>
    </message>
    <message>
        <source>Industry 2 activity level</source>
        <translation>Nivel de actividad de la industria 2</translation>
    </message>
    <message>
        <source>Output of good 1 by ind. 1</source>
        <translation>Producción del bien 1 por la ind. 1</translation>
    </message>
    <message>
        <source>Output of good 2 by ind. 1</source>
        <translation>Producción del bien 2 por la ind. 1</translation>
    </message>
    <message>
        <source>Output of good 1 by ind. 2</source>
        <translation>Producción del bien 1 por la ind. 2</translation>
    </message>
    <message>
        <source>Output of good 2 by ind. 2</source>
        <translation>Producción del bien 2 por la ind. 2</translation>
    </message>
    <message>
        <source>Demand, dom. good 1 by ind. 1</source>
        <translation>Demanda de bien nac. 1 de la ind. 1</translation>
    </message>
    <message>
        <source>Demand, imp. good 1 by ind. 1</source>
        <translation>Demanda de bien imp. 1 de la ind. 1</translation>
    </message>
    <message>
        <source>Demand, dom. good 2 by ind. 1</source>
        <translation>Demanda de bien nac. 2 de la ind. 1</translation>
    </message>
    <message>
        <source>Demand, imp. good 2 by ind. 1</source>
        <translation>Demanda de bien imp. 2 de la ind. 1</translation>
    </message>
    <message>
        <source>Demand, labour by ind. 1</source>
        <translation>Demanda de trabajo de la ind. 1</translation>
    </message>
    <message>
        <source>Demand, capital by ind. 1</source>
        <translation>Demanda de capital de la ind. 1</translation>
    </message>
    <message>
        <source>Demand, dom. good 1 by ind. 2</source>
        <translation>Demanda de bien nac. 1 de la ind. 2</translation>
    </message>
    <message>
        <source>Demand, imp. good 1 by ind. 2</source>
        <translation>Demanda de bien imp. 1 de la ind. 2</translation>
    </message>
    <message>
        <source>Demand, dom. good 2 by ind. 2</source>
        <translation>Demanda de bien nac. 2 de la ind. 2</translation>
    </message>
    <message>
        <source>Demand, imp. good 2 by ind. 2</source>
        <translation>Demanda de bien imp. 2 de la ind. 2</translation>
    </message>
    <message>
        <source>Demand, labour by ind. 2</source>
        <translation>Demanda de trabajo de la ind. 2</translation>
    </message>
    <message>
        <source>Demand, capital by ind. 2</source>
        <translation>Demanda de capital de la ind. 2</translation>
    </message>
    <message>
        <source>Wage to labour</source>
        <translation>Salario</translation>
    </message>
    <message>
        <source>Capital rental rate in ind. 1</source>
        <translation>Alquiler del capital en la ind. 1</translation>
    </message>
    <message>
        <source>Capital rental rate in ind. 2</source>
        <translation>Alquiler del capital en la ind. 2</translation>
    </message>
    <message>
        <source>Exchange rate</source>
        <translation>Tipo de cambio</translation>
    </message>
    <message>
        <source>1+rate of export subsidy, good 1</source>
        <translation>1+tasa de subvención a la export., bien 1</translation>
    </message>
    <message>
        <source>1+rate of export subsidy, good 2</source>
        <translation>1+tasa de subvención a la export., bien 2</translation>
    </message>
    <message>
        <source>1+rate of import tax, good 1</source>
        <translation>1+tasa de arancel, bien 1</translation>
    </message>
    <message>
        <source>1+rate of import tax, good 2</source>
        <translation>1+tasa de arancel, bien 2</translation>
    </message>
    <message>
        <source>Aggregate employment</source>
        <translation>Empleo agregado</translation>
    </message>
    <message>
        <source>Supply of capital, ind. 1</source>
        <translation>Oferta de capital, ind. 1</translation>
    </message>
    <message>
        <source>Supply of capital, ind. 2</source>
        <translation>Oferta de capital, ind. 2</translation>
    </message>
    <message>
        <source>Aggregate imports, $US</source>
        <translation>Importaciones agregadas, $US</translation>
    </message>
    <message>
        <source>Aggregate exports, $US</source>
        <translation>Exportaciones agregadas, $US</translation>
    </message>
    <message>
        <source>DEL Balance of trade, $US</source>
        <translation>DEL Balanza comercial, $US</translation>
    </message>
    <message>
        <source>Consumer price index</source>
        <translation>Índice de precios al consumo</translation>
    </message>
    <message>
        <source>Wage shift</source>
        <translation>Desplazamiento del salario</translation>
    </message>
    <message>
        <source>Real Consumption</source>
        <translation>Consumo real</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>falta</translation>
    </message>
    <message>
        <source>must be an object</source>
        <translation>debe ser un objeto</translation>
    </message>
    <message>
        <source>unknown field</source>
        <translation>campo desconocido</translation>
    </message>
    <message>
        <source>must be true or false</source>
        <translation>debe ser true o false</translation>
    </message>
    <message>
        <source>must be text</source>
        <translation>debe ser texto</translation>
    </message>
    <message>
        <source>must not be empty</source>
        <translation>no debe estar vacío</translation>
    </message>
    <message>
        <source>longer than %1 characters</source>
        <translation>tiene más de %1 caracteres</translation>
    </message>
    <message>
        <source>holds a control character</source>
        <translation>contiene un carácter de control</translation>
    </message>
    <message>
        <source>must be a number</source>
        <translation>debe ser un número</translation>
    </message>
    <message>
        <source>%1 is outside %2 to %3</source>
        <translation>%1 está fuera del intervalo de %2 a %3</translation>
    </message>
    <message>
        <source>must be the name of a variable</source>
        <translation>debe ser el nombre de una variable</translation>
    </message>
    <message>
        <source>unknown variable &quot;%1&quot;</source>
        <translation>variable desconocida &quot;%1&quot;</translation>
    </message>
    <message>
        <source>must be a date and time as ISO 8601 writes it (2026-03-14T10:22:05Z)</source>
        <translation>debe ser una fecha y hora como las escribe ISO 8601 (2026-03-14T10:22:05Z)</translation>
    </message>
    <message>
        <source>must be %1, not %2</source>
        <translation>debe ser %1, no %2</translation>
    </message>
    <message>
        <source>must be greater than 0</source>
        <translation>debe ser mayor que 0</translation>
    </message>
    <message>
        <source>only a &quot;value&quot; question has a tolerance</source>
        <translation>solo una pregunta de tipo &quot;value&quot; tiene tolerancia</translation>
    </message>
    <message>
        <source>the answer to a &quot;sign&quot; question is &quot;up&quot;, &quot;down&quot; or &quot;unchanged&quot;</source>
        <translation>la respuesta a una pregunta de tipo &quot;sign&quot; es &quot;up&quot;, &quot;down&quot; o &quot;unchanged&quot;</translation>
    </message>
    <message>
        <source>must be a whole number from %1 to %2, not %3</source>
        <translation>debe ser un número entero de %1 a %2, no %3</translation>
    </message>
    <message>
        <source>must be a list</source>
        <translation>debe ser una lista</translation>
    </message>
    <message>
        <source>at most %1 questions, not %2</source>
        <translation>como máximo %1 preguntas, no %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is the id of an earlier question</source>
        <translation>&quot;%1&quot; es el identificador de una pregunta anterior</translation>
    </message>
    <message>
        <source>no question has this id</source>
        <translation>ninguna pregunta tiene este identificador</translation>
    </message>
    <message>
        <source>null</source>
        <translation>null</translation>
    </message>
    <message>
        <source>true or false</source>
        <translation>true o false</translation>
    </message>
    <message>
        <source>text</source>
        <translation>texto</translation>
    </message>
    <message>
        <source>a list</source>
        <translation>una lista</translation>
    </message>
    <message>
        <source>an object</source>
        <translation>un objeto</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>un número</translation>
    </message>
    <message>
        <source>the number is too large</source>
        <translation>el número es demasiado grande</translation>
    </message>
    <message>
        <source>must be a whole number, not %1</source>
        <translation>debe ser un número entero, no %1</translation>
    </message>
    <message>
        <source>a fraction</source>
        <translation>una fracción</translation>
    </message>
    <message>
        <source>&apos;%1&apos; holds a control character</source>
        <translation>&apos;%1&apos; contiene un carácter de control</translation>
    </message>
    <message>
        <source>row %1, column %2 is not an entered cell of the database</source>
        <translation>la fila %1, columna %2 no es una celda introducida de la base de datos</translation>
    </message>
    <message>
        <source>row %1, column %2 is given twice</source>
        <translation>la fila %1, columna %2 aparece dos veces</translation>
    </message>
    <message>
        <source>a closure has %1 exogenous variables, not %2</source>
        <translation>un cierre tiene %1 variables exógenas, no %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is listed twice</source>
        <translation>&quot;%1&quot; aparece dos veces</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is endogenous in this closure</source>
        <translation>&quot;%1&quot; es endógena en este cierre</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is exogenous in this closure</source>
        <translation>&quot;%1&quot; es exógena en este cierre</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is endogenous in this solution</source>
        <translation>&quot;%1&quot; es endógena en esta solución</translation>
    </message>
    <message>
        <source>longer than %1 bytes</source>
        <translation>tiene más de %1 bytes</translation>
    </message>
    <message>
        <source>not a WinVELMAR experiment (the file holds %1, not an object)</source>
        <translation>no es un experimento de WinVELMAR (el archivo contiene %1, no un objeto)</translation>
    </message>
    <message>
        <source>not a WinVELMAR experiment (the field &quot;format&quot; must be &quot;%1&quot;)</source>
        <translation>no es un experimento de WinVELMAR (el campo &quot;format&quot; debe ser &quot;%1&quot;)</translation>
    </message>
    <message>
        <source>written by a newer WinVELMAR (format version %1); this version reads format version %2</source>
        <translation>escrito por una versión más reciente de WinVELMAR (versión de formato %1); esta versión lee la versión de formato %2</translation>
    </message>
    <message>
        <source>the database makes coefficients of the model undefined (%1)</source>
        <translation>la base de datos deja coeficientes del modelo sin definir (%1)</translation>
    </message>
    <message>
        <source>must have %1 rows, not %2</source>
        <translation>debe tener %1 filas, no %2</translation>
    </message>
    <message>
        <source>must have %1 columns, not %2</source>
        <translation>debe tener %1 columnas, no %2</translation>
    </message>
    <message>
        <source>at most %1 solutions are stored, not %2</source>
        <translation>se guardan como máximo %1 soluciones, no %2</translation>
    </message>
    <message>
        <source>a title has at most %1 characters</source>
        <translation>un título tiene como máximo %1 caracteres</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>el archivo está vacío</translation>
    </message>
    <message>
        <source>not a JSON document (byte %1 is a NUL byte)</source>
        <translation>no es un documento JSON (el byte %1 es un byte NUL)</translation>
    </message>
    <message>
        <source>given twice</source>
        <translation>aparece dos veces</translation>
    </message>
    <message>
        <source>not a JSON document (%1)</source>
        <translation>no es un documento JSON (%1)</translation>
    </message>
    <message>
        <source>not a readable JSON document (%1)</source>
        <translation>no es un documento JSON legible (%1)</translation>
    </message>
    <message>
        <source>unreadable content (%1)</source>
        <translation>contenido ilegible (%1)</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>no se puede leer el archivo</translation>
    </message>
    <message>
        <source>the file is too large to be an experiment (%1 bytes)</source>
        <translation>el archivo es demasiado grande para ser un experimento (%1 bytes)</translation>
    </message>
    <message>
        <source>an input is a shock or a database cell, not both</source>
        <translation>un dato que varía es un choque o una celda de la base de datos, no ambas cosas</translation>
    </message>
    <message>
        <source>must be the name of a variable, not %1</source>
        <translation>debe ser el nombre de una variable, no %1</translation>
    </message>
    <message>
        <source>the low value must be below the high value</source>
        <translation>el valor mínimo debe ser menor que el máximo</translation>
    </message>
    <message>
        <source>the same input as an earlier one</source>
        <translation>el mismo dato que uno anterior</translation>
    </message>
</context>
<context>
    <name>kv::ChartTable</name>
    <message>
        <source>Variable</source>
        <translation>Variable</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Cálculo</translation>
    </message>
    <message>
        <source>1/steps</source>
        <translation>1/pasos</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valor</translation>
    </message>
</context>
<context>
    <name>kv::FormulaText</name>
    <message>
        <source>%1 (%2 when %3 is 0)</source>
        <extracomment>A ratio with its default: &quot;1 / η1 (1000 when η1 is 0)&quot;.</extracomment>
        <translation>%1 (%2 cuando %3 es 0)</translation>
    </message>
</context>
</TS>
